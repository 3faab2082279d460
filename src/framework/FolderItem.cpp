#include "framework/FolderItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>
#include <QtDebug>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "framework/RuntimeException.h"
#include "framework/TemporaryName.h"

#ifndef QUANDRIX_SOURCE_ROOT
#define QUANDRIX_SOURCE_ROOT ""
#endif

namespace framework {

namespace {

// Process-wide state: the Mac codes, the test override of the application folder
// and the forced cross-file-system move.
struct MacCodes {
    QString type;
    QString creator;
};

QMutex stateMutex;
QHash<QString, MacCodes> macCodes;
QString applicationFolderOverride;
std::atomic<bool> forceCrossDeviceMove{false};

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString ParentPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString JoinPath(const QString& folder, const QString& name) {
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

bool LStat(const QString& path, struct stat* st) { return ::lstat(Native(path).constData(), st) == 0; }

// Makes what was written into folder durable (best effort: some file systems refuse).
void SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QStringList EntryNames(const QString& folder) {
    QStringList names;
    DIR* dir = ::opendir(Native(folder).constData());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        names.append(QFile::decodeName(n));
    }
    ::closedir(dir);
    return names;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CopyRegularFile(const QString& source, const QString& target, const struct stat& st) {
    // Opened without waiting, and copied only when it is still a regular file: a
    // named pipe put in its place would block the copy for ever.
    const int in = ::open(Native(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) return false;
    struct stat opened;
    if (::fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(in);
        errno = ENOTSUP;
        return false;
    }
    const int out = ::open(Native(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0;
    ok = ok && ::futimens(out, times) == 0;
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    ::close(in);
    return ok;
}

// Copies source (file, link or folder with everything in it) to target, which must not exist.
bool CopyTree(const QString& source, const QString& target) {
    struct stat st;
    if (!LStat(source, &st)) return false;
    if (S_ISREG(st.st_mode)) return CopyRegularFile(source, target, st);
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> link(static_cast<size_t>(st.st_size) + 1);
        const ssize_t n = ::readlink(Native(source).constData(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size()) return false;
        link[static_cast<size_t>(n)] = '\0';
        return ::symlink(link.data(), Native(target).constData()) == 0;
    }
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTSUP;
        return false;
    }
    if (::mkdir(Native(target).constData(), 0700) != 0) return false;
    for (const QString& name : EntryNames(source))
        if (!CopyTree(JoinPath(source, name), JoinPath(target, name))) return false;
    // Mode and times last: adding the entries changed them.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::chmod(Native(target).constData(), st.st_mode & 07777) != 0) return false;
    ::utimensat(AT_FDCWD, Native(target).constData(), times, AT_SYMLINK_NOFOLLOW);
    SyncFolder(target);
    return true;
}

// True when copy has the same entries as original, of the same kinds and sizes.
bool SameTree(const QString& original, const QString& copy) {
    struct stat a, b;
    if (!LStat(original, &a) || !LStat(copy, &b)) return false;
    if ((a.st_mode & S_IFMT) != (b.st_mode & S_IFMT)) return false;
    if (!S_ISDIR(a.st_mode)) return S_ISLNK(a.st_mode) || a.st_size == b.st_size;
    QStringList names = EntryNames(original), copied = EntryNames(copy);
    names.sort();
    copied.sort();
    if (names != copied) return false;
    return std::all_of(names.cbegin(), names.cend(), [&](const QString& name) {
        return SameTree(JoinPath(original, name), JoinPath(copy, name));
    });
}

bool DeleteTree(const QString& path) {
    struct stat st;
    if (!LStat(path, &st)) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(Native(path).constData()) == 0;
    bool ok = true;
    for (const QString& name : EntryNames(path)) ok = DeleteTree(JoinPath(path, name)) && ok;
    return ok && ::rmdir(Native(path).constData()) == 0;
}

// True when every entry below path can be removed by us (a folder's entries need
// write and search permission on the folder).
bool CanDeleteTree(const QString& path) {
    struct stat st;
    if (!LStat(path, &st)) return false;
    if (!S_ISDIR(st.st_mode)) return true;
    const QStringList names = EntryNames(path);
    if (names.isEmpty()) return true;
    if (::access(Native(path).constData(), W_OK | X_OK) != 0) return false;
    return std::all_of(names.cbegin(), names.cend(),
                       [&](const QString& name) { return CanDeleteTree(JoinPath(path, name)); });
}

// True when inner is outer or lies inside it, judged by their resolved paths.
bool IsWithin(const QString& inner, const QString& outer) {
    const QString resolvedOuter = QFileInfo(outer).canonicalFilePath();
    const QString innerParent = QFileInfo(ParentPath(inner)).canonicalFilePath();
    if (resolvedOuter.isEmpty() || innerParent.isEmpty()) return false;
    const QString resolvedInner = JoinPath(innerParent, inner.mid(inner.lastIndexOf(QLatin1Char('/')) + 1));
    return resolvedInner == resolvedOuter || resolvedInner.startsWith(JoinPath(resolvedOuter, QString()));
}

// Copies source to target through a temporary entry beside target, checks the
// copy and renames it into place: the target gets the whole copy or nothing. A
// file replaces an existing file; a folder never replaces anything.
bool CopyIntoPlace(const QString& source, const QString& target) {
    struct stat st, existing;
    if (!LStat(source, &st)) return false;
    const bool targetExists = LStat(target, &existing);
    if (targetExists && (S_ISDIR(st.st_mode) || S_ISDIR(existing.st_mode))) return false;
    if (IsWithin(target, source)) return false;

    const QString temporary = TemporarySibling(target);
    if (!CopyTree(source, temporary) || !SameTree(source, temporary)
        || ::rename(Native(temporary).constData(), Native(target).constData()) != 0) {
        const int error = errno;
        DeleteTree(temporary);
        errno = error;
        return false;
    }
    SyncFolder(ParentPath(target));
    return true;
}

// Whether name can only mean an entry of the folder it is looked up in.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
           && !name.contains(QChar(0));
}

// Removals that DeleteEntries leaves to a thread of their own. A folder is known
// by its device and inode, so that it is still the same one when it has been
// moved meanwhile. A writer about to put a file in place tells the removals under
// way for its folder to keep that name, so that the thread never removes a file
// written after the removal was asked for; a later removal takes it as asked.
class BackgroundDeleter {
public:
    static BackgroundDeleter& Get() {
        static BackgroundDeleter deleter;
        return deleter;
    }

    // Whether removals are queued or under way; read without the lock, as a quick test.
    static bool Active() { return active.load() > 0; }

    // At the program's end the removals asked for are finished first.
    ~BackgroundDeleter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Takes over folderFd.
    void Add(int folderFd, const struct stat& folder, QStringList names) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::make_unique<Job>(Job{folderFd, {folder.st_dev, folder.st_ino}, std::move(names), {}}));
        active.fetch_add(1);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_all();
    }

    void Keep(const struct stat& folder, const QString& name) {
        const Key key{folder.st_dev, folder.st_ino};
        std::unique_lock<std::mutex> lock(mutex_);
        if (current_ != nullptr && current_->key == key) current_->kept.insert(name);
        for (const std::unique_ptr<Job>& job : jobs_)
            if (job->key == key) job->kept.insert(name);
        done_.wait(lock, [&] { return !removing_ || removingKey_ != key || removingName_ != name; });
    }

    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return jobs_.empty() && current_ == nullptr; });
    }

private:
    using Key = std::pair<dev_t, ino_t>;
    struct Job {
        int fd;
        Key key;
        QStringList names;
        QSet<QString> kept;  // written since the removal was asked for
    };

    BackgroundDeleter() = default;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            std::unique_ptr<Job> job = std::move(jobs_.front());
            jobs_.pop_front();
            current_ = job.get();
            for (const QString& name : std::as_const(job->names)) {
                if (job->kept.contains(name) || !IsPlainName(name)) continue;
                removing_ = true;
                removingKey_ = job->key;
                removingName_ = name;
                lock.unlock();
                ::unlinkat(job->fd, Native(name).constData(), 0);  // never a folder; a failure leaves the entry
                lock.lock();
                removing_ = false;
                done_.notify_all();
            }
            ::close(job->fd);
            current_ = nullptr;
            active.fetch_sub(1);
            done_.notify_all();
        }
    }

    static inline std::atomic<int> active{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::unique_ptr<Job>> jobs_;
    Job* current_ = nullptr;
    bool stopping_ = false;
    bool removing_ = false;
    Key removingKey_{};
    QString removingName_;
    std::thread thread_;
};

} // namespace

FolderItem::FolderItem(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0))) return;
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    path_ = QDir::cleanPath(QDir::fromNativeSeparators(absolute));
}

void FolderItem::RequireNotNil() const {
    if (IsNil()) throw NilObjectException(QStringLiteral("A folder item was used that is nil."));
}

QString FolderItem::Name() const {
    RequireNotNil();
    return path_.mid(path_.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderItem::Path() const {
    RequireNotNil();
    return QDir::toNativeSeparators(path_);
}

bool FolderItem::Exists() const {
    RequireNotNil();
    struct stat st;
    return LStat(path_, &st);
}

bool FolderItem::IsDirectory() const {
    RequireNotNil();
    struct stat st;
    return ::stat(Native(path_).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderItem::IsFile() const {
    RequireNotNil();
    struct stat st;
    return ::stat(Native(path_).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderItem::IsLink() const {
    RequireNotNil();
    struct stat st;
    return LStat(path_, &st) && S_ISLNK(st.st_mode);
}

FolderItem FolderItem::Parent() const {
    RequireNotNil();
    if (path_ == QLatin1String("/")) return FolderItem();
    return FolderItem(ParentPath(path_));
}

FolderItem FolderItem::Child(const QString& name) const {
    RequireNotNil();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QChar(0)))
        return FolderItem();
    return FolderItem(JoinPath(path_, name));
}

QList<FolderItem> FolderItem::Children() const {
    RequireNotNil();
    QStringList names = EntryNames(path_);
    std::sort(names.begin(), names.end(), &FolderItem::ListedBefore);
    QList<FolderItem> items;
    items.reserve(names.size());
    for (const QString& name : names) items.append(FolderItem(JoinPath(path_, name)));
    return items;
}

bool FolderItem::ListedBefore(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QStringList FolderItem::ChildNames() const {
    RequireNotNil();
    return EntryNames(path_);
}

int FolderItem::Count() const { return static_cast<int>(Children().size()); }

FolderItem FolderItem::Item(int index) const {
    const QList<FolderItem> items = Children();
    if (index < 1 || index > items.size())
        throw OutOfBoundsException(
            QStringLiteral("Item %1 asked of “%2”, which holds %3.").arg(index).arg(path_).arg(items.size()));
    return items[index - 1];
}

int FolderItem::MakeFolder() const {
    RequireNotNil();
    if (::mkdir(Native(path_).constData(), 0777) == 0) return 0;
    const int error = errno;
    return error == EEXIST && IsDirectory() ? 0 : error;
}

bool FolderItem::CreateAsFolder() const { return MakeFolder() == 0; }

void FolderItem::CreateAsFolderOrThrow() const {
    const int error = MakeFolder();
    if (error == 0) return;
    throw FileError(QStringLiteral("Could not create the folder “%1”: %2.")
                        .arg(path_, QString::fromLocal8Bit(std::strerror(error))),
                    path_, error);
}

qint64 FolderItem::Length() const {
    RequireNotNil();
    struct stat st;
    if (::stat(Native(path_).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return st.st_size;
}

QDateTime FolderItem::ModificationDate() const {
    RequireNotNil();
    struct stat st;
    if (::stat(Native(path_).constData(), &st) != 0) return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

bool FolderItem::Delete() const {
    RequireNotNil();
    struct stat st;
    if (!LStat(path_, &st)) return false;
    return (S_ISDIR(st.st_mode) ? ::rmdir(Native(path_).constData()) : ::unlink(Native(path_).constData())) == 0;
}

void FolderItem::DeleteEntries(const QStringList& names) const {
    RequireNotNil();
    if (names.isEmpty()) return;
    // The folder itself, not a place a link leads to.
    const int fd = ::open(Native(path_).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat folder;
    if (names.size() > kDeleteAtOnce && ::fstat(fd, &folder) == 0) {
        BackgroundDeleter::Get().Add(fd, folder, names);
        return;
    }
    for (const QString& name : names)
        if (IsPlainName(name)) ::unlinkat(fd, Native(name).constData(), 0);
    ::close(fd);
}

void FolderItem::WaitForBackgroundDeletions() {
    if (BackgroundDeleter::Active()) BackgroundDeleter::Get().Wait();
}

void FolderItem::KeepFromBackgroundDeletion() const {
    RequireNotNil();
    if (!BackgroundDeleter::Active()) return;
    struct stat folder;
    if (::stat(Native(ParentPath(path_)).constData(), &folder) != 0) return;
    BackgroundDeleter::Get().Keep(folder, Name());
}

bool FolderItem::CopyFileTo(const FolderItem& destination) const {
    RequireNotNil();
    destination.RequireNotNil();
    // A copy taken while entries are being removed would miss some or fail.
    WaitForBackgroundDeletions();
    const FolderItem target = destination.IsDirectory() ? destination.Child(Name()) : destination;
    if (target.IsNil()) return false;
    return CopyIntoPlace(path_, target.path_);
}

bool FolderItem::MoveFileTo(const FolderItem& destination) const {
    RequireNotNil();
    destination.RequireNotNil();
    WaitForBackgroundDeletions();
    const FolderItem target = destination.IsDirectory() ? destination.Child(Name()) : destination;
    if (target.IsNil()) return false;
    struct stat st;
    if (!LStat(path_, &st)) return false;
    if (target.path_ == path_) return true;

    if (!forceCrossDeviceMove.load()) {
        if (::rename(Native(path_).constData(), Native(target.path_).constData()) == 0) {
            SyncFolder(ParentPath(target.path_));
            SyncFolder(ParentPath(path_));
            return true;
        }
        if (errno != EXDEV) return false;
    }

    // Another file system: copy, check, then remove the original. Refuse early what
    // could not be removed afterwards, so that a failure leaves the original whole.
    const QString parent = ParentPath(path_);
    if (::access(Native(parent).constData(), W_OK | X_OK) != 0 || !CanDeleteTree(path_)) return false;
    if (!CopyIntoPlace(path_, target.path_)) return false;

    if (!S_ISDIR(st.st_mode)) {
        if (::unlink(Native(path_).constData()) == 0) {
            SyncFolder(parent);
            return true;
        }
        const int error = errno;
        ::unlink(Native(target.path_).constData());
        errno = error;
        return false;
    }
    // A folder leaves its place in one step, under a hidden name, before it is emptied:
    // should removing it fail half way, the complete copy is at the target and no
    // partial folder remains under the original name.
    const QString hidden = TemporarySibling(path_);
    if (::rename(Native(path_).constData(), Native(hidden).constData()) != 0) {
        const int error = errno;
        DeleteTree(target.path_);
        errno = error;
        return false;
    }
    SyncFolder(parent);
    if (!DeleteTree(hidden))
        qWarning("Moved “%s” but could not remove all of the original, left as “%s”.", Native(path_).constData(),
                 Native(hidden).constData());
    return true;
}

bool FolderItem::MoveToTrash() const {
    RequireNotNil();
    // Without a trash folder of its own to use, Qt would put the item into
    // "files" (and its record into "info") of the current folder: the trash is
    // made here first, and nothing moves when it cannot be.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return false;
    const QString trash = data + QStringLiteral("/Trash");
    const bool made = !QFileInfo::exists(trash);
    if (!QDir().mkpath(trash)) return false;
    if (made) QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QFile::moveToTrash(path_);
}

QString FolderItem::MacType() const {
    RequireNotNil();
    QMutexLocker lock(&stateMutex);
    return macCodes.value(path_).type;
}

QString FolderItem::MacCreator() const {
    RequireNotNil();
    QMutexLocker lock(&stateMutex);
    return macCodes.value(path_).creator;
}

void FolderItem::SetMacType(const QString& code) const {
    RequireNotNil();
    QMutexLocker lock(&stateMutex);
    macCodes[path_].type = code;
}

void FolderItem::SetMacCreator(const QString& code) const {
    RequireNotNil();
    QMutexLocker lock(&stateMutex);
    macCodes[path_].creator = code;
}

FolderItem FolderItem::TemporaryFolder() { return FolderItem(QDir::tempPath()); }

namespace {

// The private temporary folder of this run of the program; rmdir at the end
// removes it only when nothing is left in it.
struct PrivateFolder {
    QByteArray parent;
    QByteArray path;
    ~PrivateFolder() {
        if (!path.isEmpty()) ::rmdir(path.constData());
    }
};

PrivateFolder privateFolder;

// Why the folder at path is not one of ours that nobody else may enter (no
// link, owned by this user, with no permission for group or others); empty
// when it is.
QString WhyNotPrivate(const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return QStringLiteral("it is not a folder");
    if (info.st_uid != ::getuid()) return QStringLiteral("it belongs to another user");
    if ((info.st_mode & 077) != 0) return QStringLiteral("other users may open it");
    return QString();
}

bool IsPrivateFolder(const QByteArray& path) { return WhyNotPrivate(path).isEmpty(); }

// The folder path leads to, without links; empty when there is none.
QByteArray ResolvedFolder(const QString& path) {
    char* resolved = ::realpath(Native(path).constData(), nullptr);
    if (resolved == nullptr) return QByteArray();
    const QByteArray folder(resolved);
    std::free(resolved);
    return folder;
}

// Why an account other than the user's and root's could rename, remove or
// replace the folder at path (absolute, without links), or a folder on its
// way from the root; empty when none can: each is owned by the user or root,
// and where its group or others may write to it, it is sticky, so that in it
// only the owner of an entry can rename or remove that entry. Whatever the
// program makes in such a folder stays where it was made: its path may be
// used by name again and again (a new questionnaire's files are written by
// their paths for as long as it is open), since no one else can move it away
// and put a link of their own in its place.
QString WhyOthersCanMove(const QByteArray& path) {
    QList<QByteArray> folders{QByteArrayLiteral("/")};
    for (qsizetype i = 1; i < path.size(); ++i)
        if (path[i] == '/') folders.append(path.left(i));
    if (path != "/") folders.append(path);
    const uid_t user = ::getuid();
    for (const QByteArray& folder : folders) {
        const QString name =
            folder == path ? QStringLiteral("it") : QStringLiteral("“%1”").arg(QFile::decodeName(folder));
        struct stat info {};
        if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return QStringLiteral("%1 cannot be looked at").arg(name);
        if (info.st_uid != user && info.st_uid != 0) return QStringLiteral("%1 belongs to another user").arg(name);
        if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0)
            return QStringLiteral("other users may rename or remove what is in %1").arg(name);
    }
    return QString();
}

// A place the private folder may be made in.
struct PrivateFolderPlace {
    QByteArray path;  // without links; empty when no place will do
    QString kind;     // "the temporary folder", ...
    QString named;    // its path as the user's settings name it
};

// Notes in refusals (when given) that a place was not used, and why.
void NoteRefusal(QStringList* refusals, const QString& kind, const QString& named, const QString& why) {
    if (refusals == nullptr) return;
    QString text = QStringLiteral("%1 “%2” was not used: %3.").arg(kind, named, why);
    text[0] = text[0].toUpper();
    refusals->append(text);
}

// Where the private folder is made: the temporary folder (TMPDIR, or /tmp)
// when no other account can move what is made there (WhyOthersCanMove);
// otherwise the user's runtime folder (XDG_RUNTIME_DIR) when it is the user's
// own and private; otherwise the user's cache folder (XDG_CACHE_HOME, or .cache
// in the home folder), made with mode 0700 when missing. No path when none of
// them will do; each place refused is noted in refusals.
PrivateFolderPlace PrivateFolderParent(QStringList* refusals) {
    // Named as set, also when it does not exist (Qt then gives no path).
    QString temporaryPath = QDir::tempPath();
    if (temporaryPath.isEmpty()) temporaryPath = qEnvironmentVariable("TMPDIR");
    if (temporaryPath.isEmpty()) temporaryPath = QStringLiteral("/tmp");
    const QByteArray temporary = ResolvedFolder(temporaryPath);
    const QString temporaryKind = QStringLiteral("the temporary folder");
    const QString temporaryWhy =
        temporary.isEmpty() ? QStringLiteral("it does not exist") : WhyOthersCanMove(temporary);
    if (temporaryWhy.isEmpty()) return {temporary, temporaryKind, temporaryPath};
    NoteRefusal(refusals, temporaryKind, temporaryPath, temporaryWhy);

    const QString runtimePath = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtimePath)) {
        const QByteArray runtime = ResolvedFolder(runtimePath);
        const QString kind = QStringLiteral("the runtime folder");
        QString why = runtime.isEmpty() ? QStringLiteral("it does not exist") : WhyNotPrivate(runtime);
        if (why.isEmpty()) why = WhyOthersCanMove(runtime);
        if (why.isEmpty()) return {runtime, kind, runtimePath};
        NoteRefusal(refusals, kind, runtimePath, why);
    }

    QString cachePath = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cachePath)) cachePath = QDir::homePath() + QStringLiteral("/.cache");
    cachePath = QDir::cleanPath(cachePath);
    // The folders missing on the way are made for the user alone; those there
    // already are left as they are.
    const QByteArray native = Native(cachePath);
    int madeError = 0;
    for (qsizetype i = 1; i <= native.size(); ++i)
        if ((i == native.size() || native[i] == '/') && ::mkdir(native.left(i).constData(), 0700) != 0
            && errno != EEXIST)
            madeError = errno;
    const QByteArray cache = ResolvedFolder(cachePath);
    const QString kind = QStringLiteral("the cache folder");
    QString why;
    if (cache.isEmpty()) {
        const int error = madeError != 0 ? madeError : ENOENT;
        why = QStringLiteral("it could not be made: %1").arg(FileError::WriteReasonOf(error));
    } else {
        why = WhyOthersCanMove(cache);
    }
    if (why.isEmpty()) return {cache, kind, cachePath};
    NoteRefusal(refusals, kind, cachePath, why);
    return {};
}

} // namespace

FolderItem FolderItem::PrivateTemporaryFolder() { return PrivateTemporaryFolder(nullptr); }

FolderItem FolderItem::PrivateTemporaryFolder(QStringList* refusals) {
    QMutexLocker lock(&stateMutex);
    const PrivateFolderPlace place = PrivateFolderParent(refusals);
    const QByteArray& parent = place.path;
    if (parent.isEmpty()) return FolderItem();
    if (!privateFolder.path.isEmpty() && privateFolder.parent == parent && IsPrivateFolder(privateFolder.path))
        return FolderItem(QFile::decodeName(privateFolder.path));
    // mkdtemp makes the folder with mode 0700 under a name no other program
    // can have taken or foreseen.
    QByteArray name = parent + (parent.endsWith('/') ? "" : "/") + QByteArrayLiteral("Quandrix-XXXXXX");
    if (::mkdtemp(name.data()) == nullptr) {
        NoteRefusal(refusals, place.kind, place.named, FileError::WriteReasonOf(errno));
        return FolderItem();
    }
    if (!privateFolder.path.isEmpty()) ::rmdir(privateFolder.path.constData());
    privateFolder.parent = parent;
    privateFolder.path = name;
    return FolderItem(QFile::decodeName(name));
}

FolderItem FolderItem::ApplicationFolder() {
    {
        QMutexLocker lock(&stateMutex);
        if (!applicationFolderOverride.isEmpty()) return FolderItem(applicationFolderOverride);
    }
    if (QCoreApplication::instance() != nullptr) return FolderItem(QCoreApplication::applicationDirPath());
    return FolderItem(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

namespace {

FolderItem BundledFolder(const QString& name) {
    const FolderItem beside = FolderItem::ApplicationFolder().Child(name);
    const FolderItem sourceTree(QStringLiteral(QUANDRIX_SOURCE_ROOT));
    if (beside.IsDirectory() || sourceTree.IsNil()) return beside;
    return sourceTree.Child(name);
}

} // namespace

FolderItem FolderItem::ResourcesFolder() { return BundledFolder(QStringLiteral("Resources")); }

FolderItem FolderItem::TemplatesFolder() { return BundledFolder(QStringLiteral("Templates")); }

void FolderItem::SetApplicationFolderForTesting(const QString& path) {
    QMutexLocker lock(&stateMutex);
    applicationFolderOverride = path;
}

void FolderItem::SetForceCrossDeviceMoveForTesting(bool force) { forceCrossDeviceMove.store(force); }

} // namespace framework
