#include "document/FolderLock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <map>

using framework::FolderItem;

const QString FolderLock::kFileName = QStringLiteral(".form.qdx.lock");

namespace {

// The file a copy that takes over a lock left behind holds while it removes it.
const QString kTakeOverSuffix = QStringLiteral(".rmlock");

// A lock file that names no process is one that a copy ending as it made it
// left half-written, when it is older than this: a live copy writes its lock
// file's content the moment it makes it.
constexpr qint64 kUnwrittenAfterMs = 5000;

// The locks held in this program, by their folder's path.
std::map<QString, std::weak_ptr<FolderLock>>& HeldHere() {
    // Never destroyed: a lock let go of late in the program's end still finds it.
    static auto* held = new std::map<QString, std::weak_ptr<FolderLock>>;
    return *held;
}

// The folder's path with links resolved; "" when it is not a folder.
QString FolderPathOf(const FolderItem& folder) {
    if (folder.IsNil() || !folder.IsDirectory()) return QString();
    return QFileInfo(folder.Path()).canonicalFilePath();
}

std::shared_ptr<FolderLock> HeldHere(const QString& folder) {
    const auto it = HeldHere().find(folder);
    return it == HeldHere().end() ? nullptr : it->second.lock();
}

// Nothing, or a plain file, in the lock file's place: a link is never followed
// (nor a pipe read, which would wait forever).
bool MayLockAt(const QString& lockPath) {
    const FolderItem entry(lockPath);
    return !entry.IsLink() && (!entry.Exists() || entry.IsFile());
}

// The lock file is gone, or names no process and was left so long ago that no
// live copy is still making it.
bool LeftUnwritten(const QString& lockPath) {
    const QFileInfo info(lockPath);
    if (!info.exists()) return true;
    return info.lastModified().msecsTo(QDateTime::currentDateTime()) > kUnwrittenAfterMs;
}

} // namespace

bool FolderLock::IsLockFileName(const QString& name) {
    return name == kFileName || name == kFileName + kTakeOverSuffix;
}

FolderLock::FolderLock(QString folder, std::unique_ptr<QLockFile> file)
    : folder_(std::move(folder)), file_(std::move(file)) {}

FolderLock::~FolderLock() {
    file_.reset();  // removes the lock file
    const auto it = HeldHere().find(folder_);
    if (it != HeldHere().end() && it->second.expired()) HeldHere().erase(it);
}

FolderLock::Result FolderLock::Take(const FolderItem& folder) {
    Result result;
    const QString path = FolderPathOf(folder);
    if (path.isEmpty()) return result;
    if (std::shared_ptr<FolderLock> held = HeldHere(path)) {
        result.outcome = Outcome::Taken;
        result.lock = std::move(held);
        return result;
    }
    const QString lockPath = path + QLatin1Char('/') + kFileName;
    if (!MayLockAt(lockPath)) return result;

    auto file = std::make_unique<QLockFile>(lockPath);
    // An editor keeps its lock for hours: only a holder that no longer runs
    // gives it up.
    file->setStaleLockTime(0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (file->tryLock(0)) {
            result.outcome = Outcome::Taken;
            result.lock = std::shared_ptr<FolderLock>(new FolderLock(path, std::move(file)));
            HeldHere()[path] = result.lock;
            return result;
        }
        // A folder that cannot be written, a full disk: no lock here.
        if (file->error() != QLockFile::LockFailedError) return result;
        qint64 pid = 0;
        QString host;
        QString program;
        if (file->getLockInfo(&pid, &host, &program)) {
            result.outcome = Outcome::HeldElsewhere;
            result.holder.known = true;
            result.holder.pid = pid;
            result.holder.host = host;
            result.holder.thisComputer = host.isEmpty() || host == QSysInfo::machineHostName();
            return result;
        }
        // A lock file that names no process: gone since, or left unwritten by
        // a copy that ended as it made it. Removed only when no live copy
        // holds it open.
        if (attempt > 0 || !LeftUnwritten(lockPath) || !MayLockAt(lockPath)) break;
        if (QFileInfo::exists(lockPath)) file->removeStaleLockFile();
    }
    result.outcome = Outcome::HeldElsewhere;
    return result;
}

bool FolderLock::InUse(const FolderItem& folder, Holder* holder) {
    const QString path = FolderPathOf(folder);
    if (path.isEmpty()) return false;
    Holder found;
    bool inUse = false;
    if (HeldHere(path)) {
        found.thisProgram = true;
        inUse = true;
    } else {
        // Taken for a moment (a lock left behind is taken over) and let go of at once.
        const Result tried = Take(folder);
        inUse = tried.outcome == Outcome::HeldElsewhere;
        found = tried.holder;
    }
    if (holder != nullptr) *holder = found;
    return inUse;
}

void FolderLock::RemoveCopiedLock(const FolderItem& folder) {
    if (folder.IsNil()) return;
    const FolderItem copied = folder.Child(kFileName);
    if (!copied.IsNil() && !copied.IsLink() && copied.IsFile()) copied.Delete();
}

QString FolderLock::WhereOpen(const Holder& holder) {
    if (holder.thisProgram) return QStringLiteral("open in another window of this copy of Quandrix");
    QString where = QStringLiteral("open in another copy of Quandrix");
    if (!holder.known) return where;
    const QString computer = holder.thisComputer ? QStringLiteral("this computer")
                                                 : QStringLiteral("the computer “%1”").arg(holder.host);
    return where + QStringLiteral(" (process %1 on %2)").arg(holder.pid).arg(computer);
}

QString FolderLock::IfGoneThere(const FolderItem& folder, const Holder& holder) {
    if (holder.thisProgram || !holder.known || holder.thisComputer) return QString();
    return QStringLiteral(" If that copy has ended, delete the file “%1” and try again.")
        .arg(folder.Child(kFileName).Path());
}
