#include "shell/Pictures.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include "framework/FolderItem.h"

namespace {

// The designed size of the image wells that show these pictures.
constexpr int kFallbackSize = 144;

// The picture read once from Resources/fileName, kept in cache; a null pixmap
// while the file cannot be read.
QPixmap Read(QPixmap& cache, const QString& fileName) {
    if (cache.isNull()) {
        const framework::FolderItem file = framework::FolderItem::ResourcesFolder().Child(fileName);
        if (!file.IsNil() && file.Exists() && !file.IsDirectory()) cache.load(file.Path());
    }
    return cache;
}

// FALLBACK: the style's standard icon for a picture not drawn yet.
QPixmap Fallback(QStyle::StandardPixmap standard) {
    return QApplication::style()->standardIcon(standard).pixmap(kFallbackSize, kFallbackSize);
}

QPixmap Picture(QPixmap& cache, const QString& fileName, QStyle::StandardPixmap standard) {
    const QPixmap picture = Read(cache, fileName);
    return picture.isNull() ? Fallback(standard) : picture;
}

} // namespace

QPixmap qdx_error() {
    static QPixmap cache;
    return Picture(cache, QStringLiteral("qdx_error.png"), QStyle::SP_MessageBoxCritical);
}

QPixmap qdx_note() {
    static QPixmap cache;
    return Picture(cache, QStringLiteral("qdx_note.png"), QStyle::SP_MessageBoxInformation);
}

QPixmap qdx_query() {
    static QPixmap cache;
    return Picture(cache, QStringLiteral("qdx_query.png"), QStyle::SP_MessageBoxQuestion);
}
