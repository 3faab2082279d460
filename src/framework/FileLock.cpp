#include "framework/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/TemporaryName.h"

namespace framework {

namespace {

// How often the lock is looked for anew when the file at its name changed
// while it was being taken: each change is another copy making or replacing
// the file, which happens once for each copy that takes it at the same time.
constexpr int kAttempts = 16;
// How many fresh names the file made beside the lock may be given.
constexpr int kNameAttempts = 8;

// Opening never follows a link, never waits for a writer of a pipe or for a
// lease, and never makes a terminal the controlling one.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

void Close(int fd) {
    if (fd >= 0) ::close(fd);
}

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
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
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

// A new file holding text, locked, made under a fresh name in dir; -1 with
// errno when none can be made. Its name in *made.
int MakeLockedBeside(int dir, const QByteArray& name, const QByteArray& text, QByteArray* made) {
    int fd = -1;
    for (int i = 0; i < kNameAttempts && fd < 0; ++i) {
        *made = QFile::encodeName(TemporaryName(QFile::decodeName(name)));
        fd = ::openat(dir, made->constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd < 0) return -1;
    // No one else knows the file yet: only a file system without such locks refuses.
    if (!LockNow(fd)) {
        const int error = errno;
        ::unlinkat(dir, made->constData(), 0);
        ::close(fd);
        errno = error;
        return -1;
    }
    // A text that could not be written whole is none: the lock holds all the same.
    if (!WriteAll(fd, text)) static_cast<void>(::ftruncate(fd, 0));
    return fd;
}

// Puts a new locked file with text at name in dir, where there is none: -1
// with errno (EEXIST: there is one now) when it cannot. The file appears with
// its text: it is written under another name and linked to this one.
int PlaceNew(int dir, const QByteArray& name, const QByteArray& text) {
    QByteArray made;
    const int fd = MakeLockedBeside(dir, name, text, &made);
    if (fd < 0) return -1;
    const int linked = ::linkat(dir, made.constData(), dir, name.constData(), 0);
    const int error = errno;
    ::unlinkat(dir, made.constData(), 0);
    if (linked == 0) return fd;
    ::close(fd);
    if (error == EEXIST) {
        errno = error;
        return -1;
    }
    // A file system without links: the file is made at its name, and written
    // once it is locked.
    const int direct = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (direct < 0) return -1;
    if (!LockNow(direct)) {
        // Taken by another copy in the meantime, or no such locks here.
        const int lockError = errno;
        ::close(direct);
        errno = lockError == EWOULDBLOCK ? EEXIST : lockError;
        return -1;
    }
    if (!WriteAll(direct, text)) static_cast<void>(::ftruncate(direct, 0));
    return direct;
}

// Replaces the file at name in dir, which this process holds, with a new locked
// one with text: the new file's descriptor, or -1 when the folder does not let
// this account replace it.
int Replace(int dir, const QByteArray& name, const QByteArray& text) {
    QByteArray made;
    const int fd = MakeLockedBeside(dir, name, text, &made);
    if (fd < 0) return -1;
    if (::renameat(dir, made.constData(), dir, name.constData()) == 0) return fd;
    ::unlinkat(dir, made.constData(), 0);
    ::close(fd);
    return -1;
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

FileLock::Attempt FileLock::Take(const QString& folder, const QString& name, const QByteArray& text) {
    Attempt attempt;
    const QByteArray native = QFile::encodeName(name);
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return attempt;
    for (int round = 0; round < kAttempts; ++round) {
        int fd = OpenExisting(dir, native);
        if (fd < 0 && errno == ENOENT) {
            fd = PlaceNew(dir, native, text);
            if (fd >= 0) {
                attempt.outcome = Outcome::Held;
                attempt.lock.reset(new FileLock(dir, native, fd));
                return attempt;
            }
            if (errno == EEXIST) continue;
        }
        // A link, a folder, a socket, a lease, a folder that cannot be written.
        if (fd < 0) break;
        if (!IsPlainFile(fd)) {
            ::close(fd);
            break;
        }
        if (!LockNow(fd)) {
            const int error = errno;
            if (error != EWOULDBLOCK) {
                // A file system without such locks.
                ::close(fd);
                break;
            }
            // The text of the file that is held under the name: a file let go
            // of, or replaced by a copy taking it over, while it was read is
            // looked for anew.
            QByteArray text = ReadStart(fd);
            if (StillNamed(dir, native, fd)) {
                attempt.outcome = Outcome::HeldElsewhere;
                attempt.text = std::move(text);
                ::close(fd);
                ::close(dir);
                return attempt;
            }
            ::close(fd);
            continue;
        }
        // Held now: by this lock when the name still names it, else it was let
        // go of and removed, or replaced, while it was being taken.
        if (!StillNamed(dir, native, fd)) {
            ::close(fd);
            continue;
        }
        // Left behind by a holder that has ended. A new file replaces it; where
        // the folder does not allow that, it is held as it is.
        const int fresh = Replace(dir, native, text);
        if (fresh >= 0) {
            ::close(fd);
            fd = fresh;
        }
        attempt.outcome = Outcome::Held;
        attempt.lock.reset(new FileLock(dir, native, fd));
        return attempt;
    }
    Close(dir);
    return attempt;
}

bool FileLock::RemoveIfUnheld(const QString& folder, const QString& name) {
    const QByteArray native = QFile::encodeName(name);
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool removed = false;
    const int fd = OpenExisting(dir, native);
    if (fd >= 0 && IsPlainFile(fd) && LockNow(fd) && StillNamed(dir, native, fd))
        removed = ::unlinkat(dir, native.constData(), 0) == 0;
    Close(fd);
    ::close(dir);
    return removed;
}

} // namespace framework
