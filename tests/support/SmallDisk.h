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
// folder (made when missing) for as long as the object lives. Only root may
// mount one; Mounted() tells whether it was, and Why() why not.
class SmallDisk {
public:
    // options as mount(8) takes them for a tmpfs: "size=1m,mode=0700".
    explicit SmallDisk(const QString& folder, const char* options = "size=256k,mode=0700")
        : folder_(folder), path_(QFile::encodeName(folder)) {
        if (::geteuid() != 0) {
            why_ = "only root may mount a file system here";
            return;
        }
        QDir().mkpath(folder);
        if (::mount("quandrix-test", path_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
            why_ = std::string("no file system could be mounted here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const framework::FolderItem& Folder() const { return folder_; }

    // Takes up every byte left with a file called name in its top folder:
    // true once the disk is full. Free gives the room back.
    bool Fill(const char* name = "filler") const {
        const int fd = ::open(Filler(name).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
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
    void Free(const char* name = "filler") const { ::unlink(Filler(name).constData()); }

private:
    QByteArray Filler(const char* name) const { return path_ + '/' + name; }

    framework::FolderItem folder_;
    QByteArray path_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace testsupport
