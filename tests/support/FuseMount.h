#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <string>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace testsupport {

// A folder seen through a FUSE mount of its own for as long as the object
// lives: bindfs shows the folder source again at mountPoint (made when
// missing), as sshfs, rclone and the desktop's network mounts show theirs.
// Mounted() tells whether it is, and Why() why not (no bindfs, no /dev/fuse,
// no right to mount).
class FuseMount {
public:
    FuseMount(const QString& source, const QString& mountPoint) : mountPoint_(mountPoint) {
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (bindfs.isEmpty()) {
            why_ = "bindfs is not installed";
            return;
        }
        if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
            why_ = "there is no /dev/fuse";
            return;
        }
        QDir().mkpath(mountPoint);
        QProcess mount;
        mount.start(bindfs, {source, mountPoint});
        if (!mount.waitForFinished(60000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            why_ = "bindfs could not mount: " + mount.readAllStandardError().trimmed().toStdString();
            return;
        }
        struct statfs fs;
        mounted_ = ::statfs(QFile::encodeName(mountPoint).constData(), &fs) == 0 && fs.f_type == kFuseMagic;
        if (!mounted_) why_ = "bindfs ended without mounting";
    }
    ~FuseMount() {
        if (!mounted_) return;
        const QByteArray path = QFile::encodeName(mountPoint_);
        if (::geteuid() == 0 && ::umount2(path.constData(), MNT_DETACH) == 0) return;
        for (const char* program : {"fusermount3", "fusermount"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(program));
            if (!found.isEmpty() && QProcess::execute(found, {QStringLiteral("-u"), QStringLiteral("-z"), mountPoint_}) == 0)
                return;
        }
    }
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

private:
    static constexpr decltype(statfs::f_type) kFuseMagic = 0x65735546;

    QString mountPoint_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace testsupport
