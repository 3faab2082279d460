#include "document/FileUtils.h"

#include "framework/Clock.h"

#include <QFileInfo>

namespace FileUtils {

// ---- Time stamps ------------------------------------------------------------

QString DateString(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return QStringLiteral("%1_%2_%3_%4_%5_%6")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(clock.hour())
        .arg(clock.minute())
        .arg(clock.second());
}

QString DateString() { return DateString(framework::Clock::Get().Now()); }

// ---- Folder trees -----------------------------------------------------------

namespace {

// A folder itself, not a link that leads to one.
bool IsRealFolder(const framework::FolderItem& item) {
    return !QFileInfo(item.Path()).isSymLink() && item.IsDirectory();
}

void EmptyFolder(const framework::FolderItem& folder) {
    const QList<framework::FolderItem> entries = folder.Children();
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const framework::FolderItem& entry = entries[i];
        if (IsRealFolder(entry)) EmptyFolder(entry);
        entry.Delete();  // a failure leaves the entry; the rest goes on
    }
}

} // namespace

bool KillFolder(const framework::FolderItem& f) {
    if (f.IsNil() || !f.Exists() || !IsRealFolder(f)) return false;
    EmptyFolder(f);
    f.Delete();
    return !f.Exists();
}

} // namespace FileUtils
