#include "framework/HTMLViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace framework {

namespace {

bool Inside(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
}

// The bytes of the regular file at path, read without following a link in its
// last component and without waiting on a pipe; false when it is anything else
// or larger than the cap.
bool ReadRegularFile(const QString& path, QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (::stat(native.constData(), &before) != 0 || !S_ISREG(before.st_mode) ||
        before.st_size > HTMLViewer::kMaxResourceBytes)
        return false;
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == before.st_dev &&
              opened.st_ino == before.st_ino && opened.st_size <= HTMLViewer::kMaxResourceBytes;
    if (ok) {
        // The file may still grow while it is read: never past the cap.
        bytes.resize(qsizetype(opened.st_size));
        qsizetype done = 0;
        char spare = 0;
        while (ok) {
            char* into = done < bytes.size() ? bytes.data() + done : &spare;
            const size_t want = done < bytes.size() ? size_t(bytes.size() - done) : 1;
            const ssize_t got = ::read(fd, into, want);
            if (got < 0) {
                if (errno == EINTR) continue;
                ok = false;
            } else if (got == 0) {
                break;
            } else if (done >= bytes.size()) {
                ok = false;  // longer than it was when it was measured
            } else {
                done += got;
            }
        }
        bytes.truncate(done);
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

} // namespace

HTMLViewer::HTMLViewer(QWidget* parent) : QTextBrowser(parent) {
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

void HTMLViewer::LoadHTML(const QString& html, const FolderItem& baseFolder) {
    base_ = baseFolder;
    const QUrl baseUrl = base_.IsNil() ? QUrl() : QUrl::fromLocalFile(base_.Path() + QLatin1Char('/'));
    document()->setBaseUrl(baseUrl);
    setHtml(html);
    document()->setBaseUrl(baseUrl);
}

QVariant HTMLViewer::loadResource(int, const QUrl& name) {
    // A data: address holds its bytes itself: the document decodes it, if it can.
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) return QVariant();
    // Refused resources load as an empty text, not as no answer: on no answer the
    // document would open the file itself.
    const QVariant nothing = QVariant(QByteArray());
    if (base_.IsNil()) return nothing;
    QString path;
    if (name.scheme().isEmpty() && name.host().isEmpty())
        path = QDir(base_.Path()).filePath(name.path());
    else if (name.isLocalFile() && name.host().isEmpty())
        path = name.toLocalFile();
    else
        return nothing;
    const QString folder = QFileInfo(base_.Path()).canonicalFilePath();
    if (folder.isEmpty() || !Inside(QDir::cleanPath(path), base_.Path())) return nothing;
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || !Inside(real, folder)) return nothing;
    QByteArray bytes;
    if (!ReadRegularFile(real, bytes)) return nothing;
    return bytes;
}

void HTMLViewer::EditClear() {
    if (!isReadOnly()) textCursor().removeSelectedText();
}

void HTMLViewer::EditCopy() { copy(); }

void HTMLViewer::EditCut() {
    if (!isReadOnly()) cut();
}

void HTMLViewer::EditPaste() {
    if (!isReadOnly()) paste();
}

void HTMLViewer::EditSelectAll() { selectAll(); }

} // namespace framework
