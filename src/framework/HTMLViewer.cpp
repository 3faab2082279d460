#include "framework/HTMLViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <exception>

#include "framework/TextFile.h"

namespace framework {

namespace {

bool Inside(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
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
    // A regular file only, read without waiting on a pipe and never past the cap.
    try {
        return ReadAllBytes(FolderItem(real), kMaxResourceBytes);
    } catch (const std::exception&) {
        return nothing;
    }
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
