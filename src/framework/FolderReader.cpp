#include "framework/FolderReader.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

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
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) == nullptr) {  // gone again
        ::close(fd_);
        fd_ = -1;
        return;
    }
    canonical_ = QByteArray(resolved);
    if (canonical_.endsWith('/')) canonical_.chop(1);  // the root
    state_ = FolderState::Open;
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
    if (entry.listedRegular) st.st_mode = S_IFREG;
    else if (::fstatat(fd_, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Unreadable(errno);
    Descriptor file;
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
    if (S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        const QByteArray linkPath = canonical_ + '/' + native;
        if (::realpath(linkPath.constData(), resolved) == nullptr) return Outcome(FileState::DanglingLink);
        const QByteArray target(resolved);
        if (!target.startsWith(canonical_ + '/')) return Outcome(FileState::LinkOutside);
        if (::stat(resolved, &st) != 0) return Unreadable(errno);
        if (!S_ISREG(st.st_mode)) return Outcome(KindOf(st.st_mode));
        file.fd = ::open(resolved, flags);
    } else {
        if (!S_ISREG(st.st_mode)) return Outcome(KindOf(st.st_mode));
        file.fd = ::openat(fd_, native.constData(), flags);
    }
    if (file.fd < 0) return Unreadable(errno);
    // What was opened is checked once more: the entry may have been swapped.
    struct statx sx;
    if (::statx(file.fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &sx) != 0)
        return Unreadable(errno);
    if (!S_ISREG(sx.stx_mode)) return Outcome(KindOf(sx.stx_mode));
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
