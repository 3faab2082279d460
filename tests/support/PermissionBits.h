#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// While it lives, the calling thread is held to the permission bits of files
// and folders as any user is, root too: the capabilities that pass over them
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leave its effective set. They stay
// permitted and come back when it ends. Capabilities are the thread's own, so
// other threads keep theirs. For a user without them it changes nothing.
// Held() tells whether the thread is held to the bits now.
class PermissionBits {
public:
    PermissionBits() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        held_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionBits() { Lift(); }
    PermissionBits(const PermissionBits&) = delete;
    PermissionBits& operator=(const PermissionBits&) = delete;

    bool Held() const { return held_; }

    // Gives the capabilities back before the end of the scope.
    void Lift() {
        if (!held_) return;
        ::syscall(SYS_capset, &header_, saved_);
        held_ = false;
    }

    // Whether a new file can be made in folder now, tried by making one (and
    // removing it again): access(2) asks for the real user, not for this thread.
    static bool CanCreateIn(const QString& folder) {
        const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.permission-probe"));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return errno == EEXIST;
        ::close(fd);
        ::unlink(probe.constData());
        return true;
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool held_ = false;
};

} // namespace testsupport
