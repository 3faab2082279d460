#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

// While it lives, no file of this process grows past a few bytes: a write(2)
// past them fails part way, as on a full disk (SIGXFSZ is ignored meanwhile).
// Held() tells whether the limit could be set.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes = 16) {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        held_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        if (!held_) std::signal(SIGXFSZ, oldHandler_);
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Held() const { return held_; }

    // Gives the limit and the signal's handler back before the end of the scope.
    void Lift() {
        if (!held_) return;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
        held_ = false;
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool held_ = false;
};

} // namespace testsupport
