#include "framework/FolderReader.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace framework {

namespace {

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

FolderReader::FileState KindOf(mode_t mode) {
    using State = FolderReader::FileState;
    if (S_ISDIR(mode)) return State::Folder;
    if (S_ISFIFO(mode)) return State::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return State::Device;
    if (S_ISSOCK(mode)) return State::Socket;
    return State::NotRegular;
}

FolderReader::File Outcome(FolderReader::FileState state, qint64 size = 0) {
    FolderReader::File file;
    file.state = state;
    file.size = size;
    return file;
}

FolderReader::File Unreadable(int error) {
    FolderReader::File file = Outcome(FolderReader::FileState::Unreadable);
    file.error = ErrorText(error);
    return file;
}

// What became of following a link that could not be opened beneath the folder.
FolderReader::File NotFollowed(int error) {
    using State = FolderReader::FileState;
    switch (error) {
    case EXDEV: return Outcome(State::LinkOutside);
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return Outcome(State::DanglingLink);
    default: return Unreadable(error);
    }
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::atomic<bool> walkForTesting{false};

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// The names of path, without empty ones and ".".
std::vector<QByteArray> NamesOf(const QByteArray& path) {
    std::vector<QByteArray> names;
    for (const QByteArray& name : path.split('/'))
        if (!name.isEmpty() && name != ".") names.push_back(name);
    return names;
}

// The kernel's own resolution beneath a folder: links are followed only while
// they stay beneath it, an absolute one never, and no magic link of /proc.
// -1 with errno set when it fails.
int OpenAt2(int dir, const char* path, int flags) {
    open_how how{};
    how.flags = static_cast<quint64>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, dir, path, &how, sizeof how));
}

// Opens path beneath the folder dir, resolving it as the kernel would but one
// name at a time, each opened from the folder the walk has reached without
// following a link: a link's text is read and its names walked in its place,
// at most kMaxLinks of them. A relative link goes on from the folder it stands
// in; an absolute one from dir, when it names a place inside dir by one of its
// own paths; ".." never climbs above dir. -1 with errno set when it fails,
// EXDEV when path leads outside.
int Walk(int dir, const QByteArray& path, int flags, const std::vector<std::vector<QByteArray>>& ownPaths) {
    // The folders entered beneath dir, the last one where the walk stands.
    struct Entered {
        std::vector<int> fds;
        ~Entered() { Leave(); }
        void Leave() {
            for (int fd : fds) ::close(fd);
            fds.clear();
        }
    } entered;
    const auto here = [&] { return entered.fds.empty() ? dir : entered.fds.back(); };
    const std::vector<QByteArray> start = NamesOf(path);
    std::deque<QByteArray> names(start.begin(), start.end());
    int links = 0;
    while (!names.empty()) {
        const QByteArray name = std::move(names.front());
        names.pop_front();
        if (name == "..") {
            if (entered.fds.empty()) {
                errno = EXDEV;
                return -1;
            }
            ::close(entered.fds.back());
            entered.fds.pop_back();
            continue;
        }
        const bool last = names.empty();
        const int how = (last ? flags : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC;
        const int fd = ::openat(here(), name.constData(), how);
        // Opened as a place only, a link is itself what is opened.
        struct stat st;
        if (fd >= 0 && last && (flags & O_PATH) != 0 && ::fstat(fd, &st) == 0 && S_ISLNK(st.st_mode)) {
            ::close(fd);
            errno = ELOOP;
        } else if (fd >= 0 && last) {
            return fd;
        } else if (fd >= 0) {
            entered.fds.push_back(fd);
            continue;
        } else if (errno != ELOOP && errno != ENOTDIR) {
            return -1;
        }
        // A link, or something that is not a folder where one must be.
        const int error = errno;
        char text[PATH_MAX];
        const ssize_t length = ::readlinkat(here(), name.constData(), text, sizeof text);
        if (length < 0) {
            if (errno == EINVAL) errno = error;  // not a link (any more)
            return -1;
        }
        if (length == ssize_t(sizeof text)) {
            errno = ENAMETOOLONG;
            return -1;
        }
        if (length == 0) {
            errno = ENOENT;
            return -1;
        }
        if (++links > kMaxLinks) {
            errno = ELOOP;
            return -1;
        }
        const QByteArray target(text, length);
        std::vector<QByteArray> parts = NamesOf(target);
        if (target.startsWith('/')) {
            const auto own = std::find_if(ownPaths.begin(), ownPaths.end(), [&](const std::vector<QByteArray>& own) {
                return own.size() <= parts.size() && std::equal(own.begin(), own.end(), parts.begin());
            });
            if (own == ownPaths.end()) {
                errno = EXDEV;
                return -1;
            }
            parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(own->size()));
            entered.Leave();
        }
        names.insert(names.begin(), parts.begin(), parts.end());
    }
    // The walk ends on a folder (".." or a link to one was the last name).
    return ::openat(here(), ".", flags | O_CLOEXEC);
}

} // namespace

void FolderReader::SetWalkForTesting(bool walk) { walkForTesting.store(walk); }

int FolderReader::OpenBeneath(const QByteArray& path, int flags) const {
    if (kernelBeneath_ && !walkForTesting.load()) {
        const int fd = OpenAt2(fd_, path.constData(), flags);
        // The kernel stops at the folder's edge also where an absolute link
        // names a place inside the folder, and gives up where ".." meets a
        // rename: the walk decides those.
        if (fd >= 0 || (errno != EXDEV && errno != EAGAIN)) return fd;
    }
    return Walk(fd_, path, flags, ownPaths_);
}

FolderReader::FolderReader(const FolderItem& folder) {
    const QByteArray path = QFile::encodeName(folder.Path());
    // A link could lead anywhere on the disk: the folder is looked at first.
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT) {
            state_ = FolderState::Unreadable;
            error_ = ErrorText(errno);
        }
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        state_ = FolderState::Link;
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        state_ = FolderState::NotFolder;
        return;
    }
    fd_ = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        // Swapped for a link or something else since it was looked at.
        if (errno == ELOOP || errno == ENOTDIR) {
            state_ = FolderState::Link;
        } else {
            state_ = FolderState::Unreadable;
            error_ = ErrorText(errno);
        }
        return;
    }
    state_ = FolderState::Open;
    // Where the kernel cannot open beneath a folder by itself (before Linux
    // 5.6, or where a filter forbids the call), links are walked.
    const int probe = OpenAt2(fd_, ".", O_PATH | O_DIRECTORY);
    kernelBeneath_ = probe >= 0;
    if (probe >= 0) ::close(probe);
    // The paths by which an absolute link may name a place inside: the one
    // given, and the one with every link resolved while it is still this folder.
    ownPaths_.push_back(NamesOf(path));
    char resolved[PATH_MAX];
    struct stat opened;
    if (::realpath(path.constData(), resolved) != nullptr && ::stat(resolved, &st) == 0 && ::fstat(fd_, &opened) == 0 &&
        st.st_dev == opened.st_dev && st.st_ino == opened.st_ino) {
        std::vector<QByteArray> names = NamesOf(QByteArray(resolved));
        if (names != ownPaths_.front()) ownPaths_.push_back(std::move(names));
    }
}

FolderReader::~FolderReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::vector<FolderReader::Entry> FolderReader::Entries() const {
    std::vector<Entry> entries;
    if (fd_ < 0) return entries;
    // The folder opened anew through its descriptor, so that each listing has
    // a place in it of its own.
    const int listFd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return entries;
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        QByteArray native(entry->d_name);
        QString name = QFile::decodeName(native);
        entries.push_back({std::move(name), std::move(native), entry->d_type == DT_REG});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return FolderItem::ListedBefore(a.name, b.name); });
    return entries;
}

FolderReader::File FolderReader::Read(const Entry& entry, qint64 maxBytes, QByteArray* bytes) const {
    if (fd_ < 0) return Unreadable(EBADF);
    const QByteArray& native = entry.native;
    struct stat st;
    // A regular file, as the listing says, is opened at once (and checked once
    // open); anything else is looked at first, without being opened.
    const bool looked = !entry.listedRegular;
    if (entry.listedRegular) st.st_mode = S_IFREG;
    else if (::fstatat(fd_, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Unreadable(errno);
    Descriptor file;
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (S_ISLNK(st.st_mode)) {
        // What the link leads to is looked at through a descriptor that cannot
        // read, and only a regular file is opened for reading, by the same way.
        Descriptor place;
        place.fd = OpenBeneath(native, O_PATH);
        if (place.fd < 0) return NotFollowed(errno);
        if (::fstat(place.fd, &st) != 0) return Unreadable(errno);
        if (!S_ISREG(st.st_mode)) return Outcome(KindOf(st.st_mode));
        file.fd = OpenBeneath(native, flags);
        if (file.fd < 0) return NotFollowed(errno);
    } else {
        if (!S_ISREG(st.st_mode)) return Outcome(KindOf(st.st_mode));
        file.fd = ::openat(fd_, native.constData(), flags | O_NOFOLLOW);
        if (file.fd < 0) return Unreadable(errno);
    }
    // What was opened is checked once more: the entry may have been swapped.
    struct statx sx;
    const unsigned int wanted = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    if (::statx(file.fd, "", AT_EMPTY_PATH, wanted, &sx) != 0) return Unreadable(errno);
    if (!S_ISREG(sx.stx_mode)) return Outcome(KindOf(sx.stx_mode));
    // A file looked at before it was opened must be the one opened; one the
    // listing named a regular file may only have been swapped for another
    // entry of the folder, opened without following a link.
    if (looked && (makedev(sx.stx_dev_major, sx.stx_dev_minor) != st.st_dev || sx.stx_ino != st.st_ino))
        return Unreadable(EAGAIN);
    if (static_cast<qint64>(sx.stx_size) > maxBytes) return Outcome(FileState::TooLarge, static_cast<qint64>(sx.stx_size));
    File read = Outcome(FileState::Read);
    const statx_timestamp& when = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    read.createdMs = qint64(when.tv_sec) * 1000 + when.tv_nsec / 1000000;

    // Read straight into the buffer, one byte more than the file holds so that
    // its end is seen at once; the room made for earlier files is kept.
    qsizetype have = 0;
    bytes->resize(static_cast<qsizetype>(sx.stx_size) + 1);
    for (;;) {
        if (have == bytes->size()) bytes->resize(std::min(have * 2, maxBytes + 1));
        const ssize_t n = ::read(file.fd, bytes->data() + have, static_cast<size_t>(bytes->size() - have));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Unreadable(errno);
        if (n == 0) break;
        have += n;
        // A file that grows while it is read is held to the same limit.
        if (have > maxBytes) return Outcome(FileState::TooLarge, have);
    }
    bytes->resize(have);
    return read;
}

} // namespace framework
