#pragma once

#include <QString>
#include <optional>

#include "framework/Color.h"
#include "framework/FolderItem.h"
#include "framework/Movie.h"
#include "framework/Picture.h"
#include "framework/Report.h"

class qDoc;

// Stored texts and media assets of a questionnaire document.
namespace MediaUtils {

// ---- Stored-text escaping -------------------------------------------------
// Text typed by the author and every answer value is stored escaped, so that it
// holds no tab, quotation mark or line end:
//   backslash -> "\\"   tab -> "\t"   quotation mark -> "\q"
//   CR LF, lone CR and lone LF -> "\n"

// The escaped form of s.
QString EncodeString(const QString& s);

// The text a stored value stands for: escapes undone in one left-to-right scan
// ("\n" gives CR), then numeric character references ("&#65;") resolved.
QString DecodeString(const QString& s);

// ---- Colours ------------------------------------------------------------------
// A colour setting is written as six hexadecimal digits, red, green and blue,
// optionally after "#": "FF8000" or "#ff8000".

// The colour of s: one leading "#" dropped, then characters 1-2, 3-4 and 5-6 read
// as red, green and blue, each as the hexadecimal digits it begins with (either
// case; 0 when it begins with none or is missing). Characters after the sixth are
// ignored. Never fails: "#12" gives (18, 0, 0), "red" gives (0, 13, 0).
framework::Color HTMLcolor(const QString& s);

// ---- HTML templates ------------------------------------------------------------
// A template is a UTF-8 text file in the "Templates" folder beside the program in
// which a placeholder is a key between two "%": "%SectionName%".

// The text of the template called name; "" when the file is missing or cannot be
// read. A missing "Templates" folder is noted in report (heading "LoadTemplate
// failed.") and gives "".
QString LoadTemplate(const QString& name, framework::Report& report);
// The same, from the given folder in place of the program's "Templates".
QString LoadTemplate(const QString& name, const framework::FolderItem& folder, framework::Report& report);

// Replaces every "%" + key + "%" in t by value (letter case ignored), in place.
void ReplaceInTemplate(QString& t, const QString& key, const QString& value);

// ---- Text files -------------------------------------------------------------

// The encodings the program's text files are read in.
enum class TextEncoding { UTF8, MacRoman };

// Replaces file with s in UTF-8, atomically: the file holds either its old text
// or the whole new one. A failure is noted in report (heading "Save Text
// failed.", with the file and why: NoteTextNotSaved) and gives false.
bool SaveText(const framework::FolderItem& file, const QString& s, framework::Report& report);
// The same for a text already in UTF-8.
bool SaveUtf8Text(const framework::FolderItem& file, const QByteArray& utf8, framework::Report& report);
// Notes in report that file could not be written, as SaveText notes it:
// "Problem saving text to file “…/form.qdx”: the disk is full.", the reason in
// the words framework::ReasonText gives.
void NoteTextNotSaved(const framework::FolderItem& file, const QString& reason, framework::Report& report);

// The whole of file read as text of the given encoding (UTF-8 sequences that are
// not valid read as U+FFFD); "" when the file cannot be read.
QString LoadText(const framework::FolderItem& file, TextEncoding encoding);

// ---- Media assets -------------------------------------------------------------
// Pictures, movies and sounds a questionnaire shows are copied into its document
// folder: pictures as JPEG files into "Images", movies and sounds unchanged into
// "Videos". Settings name an asset by its file name alone ("my_photo.jpg"); a
// name is made once, unique in its folder, and never changes.
//
// A name read from settings never reaches outside its media folder: an empty or
// absolute name, one holding "/" or "..", or one that resolves (through a
// symbolic link) to a place outside the folder is treated as a missing file. A
// media folder that is itself a symbolic link is not used.
//
// Failures are noted in the report the caller gives (for the author, who is
// told by the caller) and give a nil result.

// The two kinds of media, which are also the names of their folders.
inline const QString kImages = QStringLiteral("Images");
inline const QString kVideos = QStringLiteral("Videos");

// The document's media folder of that kind, made when missing; nil on failure
// (a file of that name in the way, a link in its place, no document folder).
framework::FolderItem MediaFolder(const qDoc* doc, const QString& kind, framework::Report& report);

// Copies source into the media folder of kind ("Images" or "Videos"; any other
// kind gives nil at once) and returns the new asset file. The name is name, or,
// when name is empty (as every caller passes it), the cleaned name of the source
// without its extension; "_2", "_3" ... are added until the name is free. A
// picture is re-encoded as JPEG with the extension ".jpg"; a movie or sound is
// copied byte for byte with the extension VideoExtension gives. Nil, with the
// failure noted in report, when the source cannot be read as a picture or the
// copy cannot be written: nothing is left behind then.
framework::FolderItem AcquireAsset(const qDoc* doc, const framework::FolderItem& source, const QString& kind,
                                   const QString& name, framework::Report& report);

// The characters of s kept when they are digits, "_", "-" or letters a to z
// (capitals made small), every other character made "_"; the length stays the
// same: "My Photo (1)" gives "my_photo__1_".
QString CleanupFileName(const QString& s);
// "." and what follows the last "." of the file's name; "" without a ".".
QString Extension(const framework::FolderItem& f);
// The file's name without its last "." and what follows; the whole name without a ".".
QString FileNameWithoutExtension(const framework::FolderItem& f);
// The extension a movie or sound is stored under, from the source's extension:
// ".wav", ".aif", ".mp3" and ".aac" are kept as written (any letter case),
// ".aiff" becomes ".aif", every other extension, or none, ".mov".
QString VideoExtension(const QString& sourceExtension);

// The item called name in the media folder of kind, whether or not it exists;
// nil when name is refused (see above) or the folder cannot be had.
framework::FolderItem LoadAsset(const qDoc* doc, const QString& kind, const QString& name, framework::Report& report);
// The picture of the "Images" asset name; when the file is missing (or refused)
// the placeholder "Error: <name> not found", when it cannot be read as a picture
// the placeholder "Error: <name> cannot be read".
framework::Picture LoadImage(const qDoc* doc, const QString& name, framework::Report& report);
// The movie of the "Videos" asset name; nil when it is missing, refused or
// cannot be opened by the media engine.
framework::Movie LoadVideo(const qDoc* doc, const QString& name, framework::Report& report);
// Deletes the asset file, unless the document still names it: in the settings
// of the document, a section or an item, in its saved "form.qdx" or in any undo
// snapshot (so that saving or undoing never finds its picture gone).
void RemoveAsset(const qDoc* doc, const QString& kind, const QString& name, framework::Report& report);

// Writes p to f as a JPEG file (quality 75, Mac type "JPEG", creator "prvw"),
// replacing f atomically. False, with the failure noted in report, on failure.
bool SaveJPEG(const framework::FolderItem& f, const framework::Picture& p, framework::Report& report);
// A new picture that fits in w by h pixels with its proportions kept, never
// enlarged; sizes rounded to the nearest pixel, at least 1. A nil picture, or a w
// or h below 1, gives nil.
framework::Picture ScaledImage(const framework::Picture& p, qint32 w, qint32 h);
// The placeholder picture for a missing asset: 240 by 160, grey, showing message
// in white with a black shadow.
framework::Picture ErrorPicture(const QString& message);

// A picture the author chose and the document received.
struct PictureChoice {
    QString assetName;          // the new asset's name in "Images"
    framework::Picture picture; // the chosen picture itself, scaled to fit the place it is shown in
};
// Lets the author choose a picture (the open-file chooser filtered by the
// picture file types), copies it into doc's "Images" and gives the new asset's
// name with the picture scaled to fit w by h. Nothing when the author cancels,
// the file cannot be read as a picture (noted in report: "Cannot Open Picture")
// or the copy fails. A canvas shows the picture and keeps the name in its help
// tag.
std::optional<PictureChoice> GetPictureFile(const qDoc* doc, qint32 w, qint32 h, framework::Report& report);

// The type names the picture choosers are filtered with.
inline const QString kPictureFileTypes = QStringLiteral("image/any; image/tiff; image/jpeg; image/pict; image/png; image/gif");
// The type name the movie chooser is filtered with.
inline const QString kVideoFileTypes = QStringLiteral("video/quicktime");

} // namespace MediaUtils
