#pragma once

#include <QProcess>
#include <QString>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Another account of this computer, for a program a test starts as another
// person would: "nobody", where the test runs as root and so may start
// programs as another account. Available() tells whether it can, and Why()
// why not.
class OtherAccount {
public:
    OtherAccount() {
        if (::geteuid() != 0) {
            why_ = "only root may start a program as another account";
            return;
        }
        const struct passwd* entry = ::getpwnam("nobody");
        if (entry == nullptr) {
            why_ = "there is no account \"nobody\"";
            return;
        }
        uid_ = entry->pw_uid;
        gid_ = entry->pw_gid;
        available_ = uid_ != 0;
        if (!available_) why_ = "\"nobody\" is root here";
    }

    bool Available() const { return available_; }
    const std::string& Why() const { return why_; }
    uid_t Uid() const { return uid_; }
    gid_t Gid() const { return gid_; }

    // What a started process runs before its program, to become this
    // account's with umask mask: it ends at once (code 126) where it cannot.
    std::function<void()> Become(mode_t mask) const {
        return [uid = uid_, gid = gid_, mask] {
            ::umask(mask);
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(126);
        };
    }

    // Whether this account may run the program at path.
    bool MayRun(const QString& path) const {
        QProcess test;
        test.setChildProcessModifier(Become(022));
        test.start(QStringLiteral("test"), {QStringLiteral("-x"), path});
        return test.waitForFinished(60000) && test.exitStatus() == QProcess::NormalExit && test.exitCode() == 0;
    }

private:
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool available_ = false;
    std::string why_;
};

} // namespace testsupport
