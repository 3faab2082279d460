#include "document/FolderLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <map>

#include "framework/FileLock.h"

using framework::FileLock;
using framework::FolderItem;

const QString FolderLock::kFileName = QStringLiteral(".form.qdx.lock");

namespace {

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

// What the lock file of this program says: its process, its name and its
// computer, a line each.
QByteArray LockText() {
    QString program = QCoreApplication::applicationName();
    if (program.isEmpty()) program = QStringLiteral("quandrix");
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program.toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n';
}

// Who a lock file's text names. A process is named only by a whole first line
// that is a process number.
FolderLock::Holder HolderIn(const QByteArray& text) {
    FolderLock::Holder holder;
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 2) return holder;
    bool number = false;
    const qint64 pid = lines[0].trimmed().toLongLong(&number);
    if (!number || pid <= 0) return holder;
    holder.known = true;
    holder.pid = pid;
    if (lines.size() > 3) holder.host = QString::fromUtf8(lines[2].trimmed());
    holder.thisComputer = holder.host.isEmpty() || holder.host == QSysInfo::machineHostName();
    return holder;
}

// Whether a lock file that no one holds as this program sees it is held all
// the same by the copy it names: on another computer, whose locks do not reach
// this one (a synced folder, or a network mount that passes no locks); or on
// this one, through another mount of the same folder.
bool HeldBeyondSight(const FileLock::Unheld& found) {
    const FolderLock::Holder holder = HolderIn(found.text);
    if (!holder.known) return false;
    return !holder.thisComputer || FileLock::HeldThroughAnotherMount(holder.pid, found);
}

} // namespace

bool FolderLock::IsLockFileName(const QString& name) {
    return name == kFileName || name == kFileName + QStringLiteral(".rmlock");
}

FolderLock::FolderLock(QString folder, std::unique_ptr<FileLock> file)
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
    FileLock::Attempt attempt = FileLock::Take(path, kFileName, LockText(), HeldBeyondSight);
    switch (attempt.outcome) {
    case FileLock::Outcome::Held:
        result.outcome = Outcome::Taken;
        result.lock = std::shared_ptr<FolderLock>(new FolderLock(path, std::move(attempt.lock)));
        HeldHere()[path] = result.lock;
        break;
    case FileLock::Outcome::HeldElsewhere:
        result.outcome = Outcome::HeldElsewhere;
        result.holder = HolderIn(attempt.text);
        break;
    case FileLock::Outcome::CannotTell:
        result.outcome = Outcome::HeldElsewhere;
        result.holder = HolderIn(attempt.text);
        result.holder.unverified = true;
        break;
    case FileLock::Outcome::Unavailable:
        break;
    }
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
    FileLock::RemoveIfUnheld(folder.Path(), kFileName);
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
    if (holder.thisProgram) return QString();
    if (!holder.unverified && (!holder.known || holder.thisComputer)) return QString();
    return QStringLiteral(" If that copy has ended, delete the file “%1” and try again.")
        .arg(folder.Child(kFileName).Path());
}
