#pragma once

#include <QString>

#include "framework/FolderItem.h"

#include "framework/Color.h"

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
// read. A missing "Templates" folder is reported to the author (heading
// "LoadTemplate failed.") and gives "".
QString LoadTemplate(const QString& name);
// The same, from the given folder in place of the program's "Templates".
QString LoadTemplate(const QString& name, const framework::FolderItem& folder);

// Replaces every "%" + key + "%" in t by value (letter case ignored), in place.
void ReplaceInTemplate(QString& t, const QString& key, const QString& value);

// ---- Text files -------------------------------------------------------------

// The encodings the program's text files are read in.
enum class TextEncoding { UTF8, MacRoman };

// Replaces file with s in UTF-8, atomically: the file holds either its old text
// or the whole new one. A failure is reported to the author (heading "Save Text
// failed.") and gives false.
bool SaveText(const framework::FolderItem& file, const QString& s);

// The whole of file read as text of the given encoding (UTF-8 sequences that are
// not valid read as U+FFFD); "" when the file cannot be read.
QString LoadText(const framework::FolderItem& file, TextEncoding encoding);

} // namespace MediaUtils
