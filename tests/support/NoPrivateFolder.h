#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/FolderItem.h"
#include "support/PermissionBits.h"

namespace testsupport {

// While it lives, no private folder can be made for a new questionnaire: the
// temporary folder may be written to by others and is not sticky, the runtime
// folder is not the user's own, and the cache folder may not be written to (the
// thread is held to the permission bits, root too). The three folders lie in
// root; the variables naming them are put back when it ends. Ready() tells
// whether it could be arranged (Why() says why not).
class NoPrivateFolder {
public:
    explicit NoPrivateFolder(const framework::FolderItem& root)
        : open_(root.Child(QStringLiteral("open"))),
          runtime_(root.Child(QStringLiteral("runtime"))),
          cache_(root.Child(QStringLiteral("cache"))) {
        for (const framework::FolderItem& folder : {open_, runtime_, cache_})
            if (!folder.CreateAsFolder()) {
                why_ = QStringLiteral("could not make ") + folder.Path();
                return;
            }
        // Everyone may write to the temporary folder, and it is not sticky.
        if (::chmod(Name(open_).constData(), 0777) != 0) {
            why_ = QStringLiteral("chmod failed");
            return;
        }
        // The runtime folder belongs to another user (for root), or others may open it.
        runtimeWhy_ = QStringLiteral("it belongs to another user");
        if (::chown(Name(runtime_).constData(), 65534, 65534) != 0) {
            ::chmod(Name(runtime_).constData(), 0755);
            runtimeWhy_ = QStringLiteral("other users may open it");
        }
        // The cache folder is the user's own, but may not be written to.
        ::chmod(Name(cache_).constData(), 0500);
        if (PermissionBits::CanCreateIn(cache_.Path())) {
            why_ = QStringLiteral("this user may write anyway");
            return;
        }
        Set("TMPDIR", open_.Path());
        Set("XDG_RUNTIME_DIR", runtime_.Path());
        Set("XDG_CACHE_HOME", cache_.Path());
        ready_ = true;
    }
    ~NoPrivateFolder() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
        }
    }
    NoPrivateFolder(const NoPrivateFolder&) = delete;
    NoPrivateFolder& operator=(const NoPrivateFolder&) = delete;

    bool Ready() const { return ready_; }
    const QString& Why() const { return why_; }

    // The message "New Questionnaire failed." comes with.
    QString Message() const {
        return QStringLiteral("No private folder could be made for the new questionnaire.\n"
                              "The temporary folder “%1” was not used: other users may rename or remove what is in it.\n"
                              "The runtime folder “%2” was not used: %3.\n"
                              "The cache folder “%4” was not used: this user may not write there.")
            .arg(open_.Path(), runtime_.Path(), runtimeWhy_, cache_.Path());
    }

    // A temporary folder that will do, from here on.
    void UseTemporaryFolder(const framework::FolderItem& folder) { Set("TMPDIR", folder.Path()); }

private:
    static QByteArray Name(const framework::FolderItem& folder) { return QFile::encodeName(folder.Path()); }
    void Set(const char* name, const QString& value) {
        saved_.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
        qputenv(name, QFile::encodeName(value));
    }

    framework::FolderItem open_;
    framework::FolderItem runtime_;
    framework::FolderItem cache_;
    QString runtimeWhy_;
    QList<std::pair<const char*, QByteArray>> saved_;
    bool ready_ = false;
    QString why_;
    // Root too is held to the permission bits of the cache folder.
    PermissionBits heldToPermissions_;
};

} // namespace testsupport
