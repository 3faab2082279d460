#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "framework/FileLock.h"

namespace testsupport {

// A lock file held as another copy of the program holds it: made with text,
// locked (flock) through a descriptor of its own, which conflicts with any
// other descriptor of the file, in this process too. Let go of when it ends.
class HeldLockFile {
public:
    HeldLockFile(const QString& path, const QByteArray& text) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::write(fd_, text.constData(), text.size()) == text.size();
    }
    ~HeldLockFile() { LetGo(); }
    HeldLockFile(const HeldLockFile&) = delete;
    HeldLockFile& operator=(const HeldLockFile&) = delete;

    bool Held() const { return held_; }
    // Ends holding it as a copy that is killed does: the file stays.
    void LetGo() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        held_ = false;
    }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Whether a process holds the plain file at path locked (flock): false when
// there is none, or it can be locked now.
inline bool LockFileHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// While it lives, files are locked as on a file system that keeps no such
// locks (a network mount without a lock service): every lock is refused.
class NoLocksKept {
public:
    NoLocksKept() {
        framework::FileLock::lockForTesting = [](int, int) {
            errno = ENOLCK;
            return -1;
        };
    }
    ~NoLocksKept() { framework::FileLock::lockForTesting = nullptr; }
    NoLocksKept(const NoLocksKept&) = delete;
    NoLocksKept& operator=(const NoLocksKept&) = delete;
};

// Stops the test program, failing it, should a case wait for ever.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

} // namespace testsupport
