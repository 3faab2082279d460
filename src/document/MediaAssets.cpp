// The media assets of a document: pictures in "Images", movies and sounds in
// "Videos", named in settings by their file names.

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "document/MediaUtils.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/ChooserSeam.h"
#include "framework/Graphics.h"
#include "framework/RuntimeException.h"
#include "framework/TextFile.h"

using framework::FolderItem;
using framework::Picture;

namespace MediaUtils {

namespace {

// The characters a cleaned name keeps, each standing also for its capital.
const QString kNameCharacters = QStringLiteral("0123456789_-abcdefghijklmnopqrstuvwxyz");

// JPEG quality of the copies: "high", 768 on a scale of 0..1023, as a percentage.
constexpr int kJPEGQuality = 768 * 100 / 1023;

// More names than this are not tried for one asset.
constexpr int kMaxNameTries = 100000;

bool IsMediaKind(const QString& kind) { return kind == kImages || kind == kVideos; }

// Whether a name read from settings may name a file of a media folder.
bool IsAcceptableName(const QString& name) {
    return !name.isEmpty() && !QDir::isAbsolutePath(name) && !name.contains(QLatin1String(".."))
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0))
           && name != QLatin1String(".");
}

// The child of a media folder called name, when it stays inside the folder: a
// symbolic link must lead to a place within the folder. Nil otherwise.
FolderItem ConfinedChild(const FolderItem& folder, const QString& name) {
    if (folder.IsNil() || !IsAcceptableName(name)) return FolderItem();
    const FolderItem child = folder.Child(name);
    if (child.IsNil()) return FolderItem();
    const QFileInfo info(child.Path());
    if (info.isSymLink()) {
        const QString inside = QFileInfo(folder.Path()).canonicalFilePath();
        const QString target = info.canonicalFilePath(); // "" for a link to nothing
        if (inside.isEmpty() || target.isEmpty() || !target.startsWith(inside + QLatin1Char('/'))) return FolderItem();
    }
    return child;
}

// Whether text names the asset: name appears with no character of a file name
// directly before or after it ("Images/cat.jpg" names "cat.jpg", "bigcat.jpg" does not).
bool Names(const QString& text, const QString& name) {
    auto partOfName = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'; };
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        const bool startFree = at == 0 || !partOfName(text[at - 1]);
        const bool endFree = end == text.size() || !partOfName(text[end]);
        if (startFree && endFree) return true;
    }
    return false;
}

bool DictionaryNames(const framework::DictionaryPtr& d, const QString& name) {
    if (!d) return false;
    bool found = false;
    d->ForEach([&](const QString&, const QString& value) {
        if (!found && Names(value, name)) found = true;
    });
    return found;
}

// Whether the file names the asset; a file that cannot be read is taken to name it.
bool FileNames(const FolderItem& file, const QString& name) {
    try {
        return Names(framework::ReadText(file), name);
    } catch (const framework::RuntimeException&) {
        return true;
    }
}

// Whether anything of the document still names the asset.
bool DocumentNames(const qDoc& doc, const QString& name) {
    if (DictionaryNames(doc.Settings, name)) return true;
    for (const qSectionPtr& section : doc.Sections) {
        if (!section) continue;
        if (DictionaryNames(section->GetSettings(), name)) return true;
        for (const qItemPtr& item : section->Items)
            if (item && DictionaryNames(item->GetSettings(), name)) return true;
    }
    if (!doc.location.IsNil()) {
        const FolderItem form = doc.location.Child(QStringLiteral("form.qdx"));
        if (form.Exists() && FileNames(form, name)) return true;
    }
    // The snapshot taken last may still be being written.
    doc.WaitForSnapshot();
    if (!doc.undoLocation.IsNil() && !doc.undoLocation.IsLink() && doc.undoLocation.IsDirectory()) {
        for (const FolderItem& snapshot : doc.undoLocation.Children()) {
            const QString n = snapshot.Name();
            // A link is no snapshot of the document and is not followed.
            if (n.startsWith(QLatin1String("undo_")) && n.endsWith(QLatin1String(".qdx")) && !snapshot.IsLink()
                && snapshot.IsFile() && FileNames(snapshot, name))
                return true;
        }
    }
    return false;
}

// Writes p as JPEG; false on failure, without a report.
bool WriteJPEG(const FolderItem& f, const Picture& p) {
    if (f.IsNil() || p.IsNil()) return false;
    if (!p.SaveAsJPEG(f, kJPEGQuality)) return false;
    f.SetMacCreator(QStringLiteral("prvw"));
    f.SetMacType(QStringLiteral("JPEG"));
    return true;
}

} // namespace

FolderItem MediaFolder(const qDoc* doc, const QString& kind, framework::Report& report) {
    FolderItem found;
    report.Catching("MediaUtils MediaFolder.", [&] {
        if (doc == nullptr) throw framework::NilObjectException(QStringLiteral("No document"));
        if (doc->location.IsNil()) throw framework::NilObjectException(QStringLiteral("The document has no folder"));
        const FolderItem folder = doc->location.Child(kind);
        if (folder.IsNil()) throw framework::RuntimeException(QStringLiteral("Bad media kind"));
        if (QFileInfo(folder.Path()).isSymLink()) {
            report.Error(QStringLiteral("MediaFolder failed"),
                         QStringLiteral("MediaUtils MediaFolder: ") + kind
                             + QStringLiteral(" is a link to another place. Media are kept only in a folder of "
                                              "the questionnaire itself."));
            return;
        }
        if (!folder.Exists() && !folder.CreateAsFolder())
            throw framework::RuntimeException(QStringLiteral("The folder could not be created"));
        if (folder.IsDirectory()) {
            found = folder;
            return;
        }
        report.Error(QStringLiteral("MediaFolder failed"),
                     QStringLiteral("MediaUtils MediaFolder: ") + kind
                         + QStringLiteral(" could not be created. A file of that name already exists."));
    });
    return found;
}

QString CleanupFileName(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const qsizetype at = c.unicode() < 128 ? kNameCharacters.indexOf(c, 0, Qt::CaseInsensitive) : -1;
        out += at >= 0 ? kNameCharacters[at] : QLatin1Char('_');
    }
    return out;
}

QString Extension(const FolderItem& f) {
    const QString name = f.Name();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString FileNameWithoutExtension(const FolderItem& f) {
    const QString name = f.Name();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString VideoExtension(const QString& sourceExtension) {
    for (const char* kept : {".wav", ".aif", ".mp3", ".aac"})
        if (sourceExtension.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0) return sourceExtension;
    if (sourceExtension.compare(QLatin1String(".aiff"), Qt::CaseInsensitive) == 0) return QStringLiteral(".aif");
    return QStringLiteral(".mov");
}

FolderItem AcquireAsset(const qDoc* doc, const FolderItem& source, const QString& kind, const QString& name,
                        framework::Report& report) {
    if (!IsMediaKind(kind)) return FolderItem();
    const QString sourceName = source.IsNil() ? QString() : source.Name();
    auto fail = [&]() {
        report.Error(QStringLiteral("Cannot acquire asset: ") + sourceName, QStringLiteral("MediaUtils AcquireAsset"));
        return FolderItem();
    };
    try {
        // Only a regular file is read: a named pipe or a device would never end.
        if (source.IsNil() || !source.IsFile()) return fail();
        const bool picture = kind == kImages;
        const QString extension = picture ? QStringLiteral(".jpg") : VideoExtension(Extension(source));

        // A picture is read before anything is made, so that a file that is no
        // picture leaves no trace.
        Picture image;
        if (picture) {
            image = Picture::Open(source);
            if (image.IsNil()) return fail();
        }

        const FolderItem folder = MediaFolder(doc, kind, report);
        if (folder.IsNil()) return fail();

        const QString base = name.isEmpty() ? CleanupFileName(FileNameWithoutExtension(source)) : name;
        FolderItem target;
        for (int n = 1; n <= kMaxNameTries; ++n) {
            const QString candidate = n == 1 ? base + extension : base + QLatin1Char('_') + QString::number(n) + extension;
            const FolderItem item = IsAcceptableName(candidate) ? folder.Child(candidate) : FolderItem();
            if (item.IsNil()) return fail();
            if (!item.Exists()) {
                target = item;
                break;
            }
        }
        if (target.IsNil()) return fail();

        // A link chosen as the source gives a copy of the file it leads to, not a
        // second link, which would lead elsewhere from inside the media folder.
        const FolderItem original = source.IsLink() ? FolderItem(QFileInfo(source.Path()).canonicalFilePath()) : source;
        const bool written = picture ? WriteJPEG(target, image) : !original.IsNil() && original.CopyFileTo(target);
        if (!written) return fail();
        return target;
    } catch (const std::exception&) {
        return fail();
    }
}

FolderItem LoadAsset(const qDoc* doc, const QString& kind, const QString& name, framework::Report& report) {
    FolderItem asset;
    report.Catching("MediaUtils LoadAsset", [&] { asset = ConfinedChild(MediaFolder(doc, kind, report), name); });
    return asset;
}

Picture LoadImage(const qDoc* doc, const QString& name, framework::Report& report) {
    Picture picture;
    report.Catching(framework::Failure("MediaUtils LoadImage").Headed(QStringLiteral("Exception.")), [&] {
        const FolderItem file = LoadAsset(doc, kImages, name, report);
        // Anything but a regular file (a named pipe, a device) counts as missing.
        if (file.IsNil() || !file.IsFile()) {
            picture = ErrorPicture(QStringLiteral("Error: ") + name + QStringLiteral(" not found"));
            return;
        }
        picture = Picture::Open(file);
        if (picture.IsNil())
            picture = ErrorPicture(QStringLiteral("Error: ") + name + QStringLiteral(" cannot be read"));
    });
    return picture;
}

framework::Movie LoadVideo(const qDoc* doc, const QString& name, framework::Report& report) {
    framework::Movie movie;
    report.Catching("MediaUtils LoadVideo: cannot load video", [&] {
        const FolderItem file = LoadAsset(doc, kVideos, name, report);
        if (!file.IsNil()) movie = framework::Movie::Open(file);
    });
    return movie;
}

void RemoveAsset(const qDoc* doc, const QString& kind, const QString& name, framework::Report& report) {
    report.Catching("MediaUtils RemoveAsset", [&] {
        const FolderItem file = LoadAsset(doc, kind, name, report);
        if (file.IsNil() || !file.Exists() || file.IsDirectory()) return;
        if (DocumentNames(*doc, name)) return;
        if (!file.Delete()) throw framework::RuntimeException(QStringLiteral("The file could not be deleted"));
    });
}

bool SaveJPEG(const FolderItem& f, const Picture& p, framework::Report& report) {
    bool written = false;
    try {
        written = WriteJPEG(f, p);
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) report.Error(QStringLiteral("Exception"), QStringLiteral("MediaUtils SaveJPEG"));
    return written;
}

Picture ScaledImage(const Picture& p, qint32 w, qint32 h) {
    if (p.IsNil() || w < 1 || h < 1) return Picture();
    const int width = p.Width();
    const int height = p.Height();
    if (width <= w && height <= h) return p.Clone();
    const double scale = std::min(static_cast<double>(w) / width, static_cast<double>(h) / height);
    const int newWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int newHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    return Picture::FromImage(p.Image().scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

Picture ErrorPicture(const QString& message) {
    Picture picture(240, 160);
    framework::Graphics g = picture.Graphics();
    g.ForeColor = framework::Color::FromRGB(160, 160, 160);
    g.FillRect(0, 0, 300, 200);
    // Centred near (150, 100); the black copy lies 2 pixels right and 1 below the white one.
    const double width = g.StringWidth(message);
    const double height = g.StringHeight(message, 280);
    g.ForeColor = framework::Color::FromRGB(0, 0, 0);
    g.DrawString(message, std::trunc(151 - width / 2), std::trunc(101 + height / 2), 280);
    g.ForeColor = framework::Color::FromRGB(255, 255, 255);
    g.DrawString(message, std::trunc(149 - width / 2), std::trunc(100 + height / 2), 280);
    return picture;
}

std::optional<PictureChoice> GetPictureFile(const qDoc* doc, qint32 w, qint32 h, framework::Report& report) {
    const FolderItem file = framework::ChooserSeam::Get().OpenFile(QStringLiteral("Choose a Picture"), kPictureFileTypes);
    if (file.IsNil() || !file.Exists()) return std::nullopt;
    const Picture picture = Picture::Open(file);
    if (picture.IsNil()) {
        report.Note(QStringLiteral("Cannot Open Picture"),
                    QStringLiteral("Error attempting to open the image file: ") + file.Name());
        return std::nullopt;
    }
    const FolderItem asset = AcquireAsset(doc, file, kImages, QString(), report);
    if (asset.IsNil()) return std::nullopt;
    return PictureChoice{asset.Name(), ScaledImage(picture, w, h)};
}

} // namespace MediaUtils
