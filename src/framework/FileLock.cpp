#include "framework/FileLock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace framework {

namespace {

// How often the lock is looked for anew when the file at its name changed
// while it was being taken: each change is another copy making or replacing
// the file, which happens once for each copy that takes it at the same time.
constexpr int kAttempts = 16;
// The longest a taker gives way to others in one round, in microseconds.
constexpr unsigned kMostGivenWay = 2000;
// A lock file is readable by all and written by its maker alone.
constexpr mode_t kFileMode = 0644;

// Opening never follows a link, never waits for a writer of a pipe or for a
// lease, and never makes a terminal the controlling one.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The entry called name in dir, opened as it is: for reading and writing where
// this account may write it, else for reading (the lock needs no more). -1
// with errno when it cannot be opened.
int OpenExisting(int dir, const QByteArray& name) {
    // A device is not even opened (opening some does something); what is
    // swapped in after this look is found by the look at what was opened.
    struct stat st;
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    int fd = ::openat(dir, name.constData(), O_RDWR | kOpenFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
        fd = ::openat(dir, name.constData(), O_RDONLY | kOpenFlags);
    return fd;
}

bool IsPlainFile(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Whether name in dir is, at this instant, the very file fd has open.
bool StillNamed(int dir, const QByteArray& name, int fd) {
    struct stat named;
    struct stat opened;
    if (::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(fd, &opened) != 0) return false;
    return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool LockNow(int fd) {
    int result;
    do result = FileLock::lockForTesting != nullptr ? FileLock::lockForTesting(fd, LOCK_EX | LOCK_NB)
                                                     : ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

QByteArray ReadStart(int fd) {
    QByteArray text(FileLock::kMaxTextBytes, '\0');
    qint64 done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pread(fd, text.data() + done, static_cast<size_t>(text.size() - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    text.truncate(done);
    return text;
}

// A new, empty file made at name in dir, where there is none: -1 with errno
// (EEXIST: there is one now) when it cannot be made. It is readable by whoever
// may read the folder, whatever the umask, so that every account that may
// open the questionnaire can tell that it is held.
int MakeNew(int dir, const QByteArray& name) {
    const int fd = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd >= 0) static_cast<void>(::fchmod(fd, kFileMode));
    return fd;
}

// Lets other takers go on for a random moment, longer with each round, so
// that takers going on in step fall out of it.
void GiveWay(int round) {
    const unsigned most = std::min(kMostGivenWay, 50u << std::min(round, 6));
    std::this_thread::sleep_for(std::chrono::microseconds(::arc4random_uniform(most + 1)));
}

void Step(const char* step) {
    if (FileLock::stepProbeForTesting != nullptr) FileLock::stepProbeForTesting(step);
}

} // namespace

FileLock::FileLock(int folder, QByteArray name, int file) : folder_(folder), name_(std::move(name)), file_(file) {}

FileLock::~FileLock() {
    // Removed while it is still held, so that whoever opened it meanwhile
    // finds, once it is let go of, that it no longer has the lock's name.
    if (StillNamed(folder_, name_, file_)) ::unlinkat(folder_, name_.constData(), 0);
    ::close(file_);
    ::close(folder_);
}

FileLock::LockCall FileLock::lockForTesting = nullptr;
FileLock::StepProbe FileLock::stepProbeForTesting = nullptr;

FileLock::Attempt FileLock::Take(const QString& folder, const QString& name, const QByteArray& text,
                                 const HeldBeyondSight& heldBeyondSight) {
    Attempt attempt;
    const QByteArray native = QFile::encodeName(name);
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return attempt;
    const auto heldElsewhere = [&](int fd, QByteArray told) {
        attempt.outcome = Outcome::HeldElsewhere;
        attempt.text = std::move(told);
        ::close(fd);
        ::close(dir);
        return std::move(attempt);
    };
    const auto held = [&](int fd) {
        attempt.outcome = Outcome::Held;
        attempt.lock.reset(new FileLock(dir, native, fd));
        return std::move(attempt);
    };
    bool contended = false;
    // The lock is always taken on the file as opened through its own name: on
    // some file systems (FUSE mounts) a lock taken through another name of the
    // same file covers that name alone.
    for (int round = 0; round < kAttempts; ++round) {
        // Another taker changed the file at the name meanwhile: takers that
        // go on in step would undo each other's work round after round.
        if (round > 0 && contended) GiveWay(round);
        contended = true;
        bool made = false;
        int fd = OpenExisting(dir, native);
        if (fd < 0 && errno == ENOENT) {
            fd = MakeNew(dir, native);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                break;  // a folder that cannot be written
            }
            made = true;
        }
        if (fd < 0) {
            // A file this account may not open: who holds it cannot be told,
            // so it is held as far as can be told.
            if (errno == EACCES) attempt.outcome = Outcome::CannotTell;
            // Else a link, a folder, a socket, a lease.
            break;
        }
        if (!IsPlainFile(fd)) {
            ::close(fd);
            break;
        }
        Step(made ? "made" : "opened");
        if (!LockNow(fd)) {
            if (errno != EWOULDBLOCK) {
                // A file system that keeps no such locks (a network mount
                // without a lock service): the file alone marks the lock. Only
                // one taker makes it; whoever finds one cannot tell whether its
                // maker still holds it.
                if (made) {
                    if (!WriteAll(fd, text)) static_cast<void>(::ftruncate(fd, 0));
                    return held(fd);
                }
                attempt.outcome = Outcome::CannotTell;
                attempt.text = ReadStart(fd);
                ::close(fd);
                break;
            }
            // The text of the file that is held under the name: a file let go
            // of, or taken over, while it was read is looked for anew.
            QByteArray told = ReadStart(fd);
            if (StillNamed(dir, native, fd)) return heldElsewhere(fd, std::move(told));
            ::close(fd);
            continue;
        }
        Step("locked");
        // Held now: by this lock when the name still names it, else it was let
        // go of and removed, or taken over, while it was being taken.
        if (!StillNamed(dir, native, fd)) {
            ::close(fd);
            continue;
        }
        if (made) {
            // Written once it is held, and so read by whoever finds it held
            // (empty for a moment). A text that could not be written whole is none.
            if (!WriteAll(fd, text)) static_cast<void>(::ftruncate(fd, 0));
            return held(fd);
        }
        // A file no one here holds: left behind by a holder that has ended,
        // unless its text tells of a holder whose lock does not reach here.
        if (heldBeyondSight) {
            struct stat st;
            Unheld found{ReadStart(fd), 0, 0};
            if (::fstat(fd, &st) == 0) {
                found.device = st.st_dev;
                found.inode = st.st_ino;
            }
            if (heldBeyondSight(found)) return heldElsewhere(fd, std::move(found.text));
        }
        // Never written into (it may be another name of someone's file): it
        // is removed while it is held, and a new one is made in its place.
        // Where the folder does not allow that, it is held as it is.
        if (::unlinkat(dir, native.constData(), 0) != 0) return held(fd);
        ::close(fd);
        contended = false;
    }
    ::close(dir);
    return attempt;
}

bool FileLock::HeldThroughAnotherMount(qint64 pid, const Unheld& found) {
    // Each line of the system's table of locks: "1: FLOCK  ADVISORY  WRITE
    // 4242 fe:00:10953362 0 EOF", the device in hexadecimal. Locks that wait
    // for another ("1: -> FLOCK ...") hold nothing.
    QFile locks(QStringLiteral("/proc/locks"));
    if (found.inode == 0 || !locks.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    const QByteArray inode = QByteArray::number(found.inode);
    const QByteArray process = QByteArray::number(pid);
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] == "->" || fields[4] != process) continue;
        const QList<QByteArray> file = fields[5].split(':');
        if (file.size() != 3 || file[2] != inode) continue;
        bool majorOk = false;
        bool minorOk = false;
        const quint64 device = makedev(file[0].toUInt(&majorOk, 16), file[1].toUInt(&minorOk, 16));
        if (majorOk && minorOk && device != found.device) return true;
    }
    return false;
}

bool FileLock::RemoveIfUnheld(const QString& folder, const QString& name) {
    const QByteArray native = QFile::encodeName(name);
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool removed = false;
    const int fd = OpenExisting(dir, native);
    if (fd >= 0 && IsPlainFile(fd) && (LockNow(fd) || errno != EWOULDBLOCK) && StillNamed(dir, native, fd))
        removed = ::unlinkat(dir, native.constData(), 0) == 0;
    if (fd >= 0) ::close(fd);
    ::close(dir);
    return removed;
}

} // namespace framework
