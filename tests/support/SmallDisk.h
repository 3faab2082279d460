#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include "framework/FolderItem.h"

namespace testsupport {

// A file system of its own, small enough to fill up: a tmpfs mounted on a
// folder for as long as the object lives. Only root may mount one; Mounted()
// tells whether it was, and Why() why not.
class SmallDisk {
public:
    // size as mount(8) takes it: "1m", "64k".
    SmallDisk(const framework::FolderItem& folder, const char* size) : folder_(folder) {
        path_ = QFile::encodeName(folder.Path());
        QDir().mkpath(folder.Path());
        const QByteArray options = QByteArray("size=") + size + ",mode=0700";
        mounted_ = ::geteuid() == 0
                   && ::mount("quandrix-test", path_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
        if (!mounted_) why_ = ::geteuid() != 0 ? QStringLiteral("only root may mount a file system here")
                                               : QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    std::string Why() const { return why_.toStdString(); }
    const framework::FolderItem& Folder() const { return folder_; }

    // Takes up every byte left with a file of its own: true once the disk is full.
    bool Fill() const {
        const int fd = ::open(Filler().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const QByteArray block(64 * 1024, 'x');
        qsizetype size = block.size();
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(size));
            if (n > 0) continue;
            if (n < 0 && errno == EINTR) continue;
            // A block that no longer fits whole: the rest in smaller pieces.
            if (n < 0 && errno == ENOSPC && size > 1) {
                size /= 2;
                continue;
            }
            const bool full = n < 0 && errno == ENOSPC;
            ::close(fd);
            return full;
        }
    }
    // Gives the room Fill took back.
    void Free() const { ::unlink(Filler().constData()); }

private:
    QByteArray Filler() const { return path_ + "/filler"; }

    framework::FolderItem folder_;
    QByteArray path_;
    bool mounted_ = false;
    QString why_;
};

} // namespace testsupport
