#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "framework/FolderItem.h"

namespace framework {
class FileLock;
}

// The mark that a questionnaire folder is being edited, so that no two copies
// of the program edit it at once: the file ".form.qdx.lock" beside the
// questionnaire file, which the copy that edits the folder holds locked (the
// operating system's lock on the open file) and which names its process and
// computer. It lies in the document folder itself, and nothing that reads a
// questionnaire for a run, its data or its snapshots looks at it.
//
// The folder is being edited while the file is held: the operating system
// lets go of it when its copy ends, however it ends, and a copy of the folder
// carries none. A lock file that no copy on this computer holds (left by a
// crash or a kill, by another account, or carried along by a copy of the
// folder) is taken over without a question. Where this computer cannot tell,
// the folder counts as being edited: a lock file that names another computer
// (whose locks do not reach this one through a synced folder or some network
// mounts), one this account may not read, and any on a file system that keeps
// no locks (where the file alone marks the lock). A live copy of this computer
// that holds the same file through another mount of the folder (a FUSE mount
// and the folder it shows) holds it. A live holder is never timed out. What
// the file says tells who holds it.
//
// Within one program a folder's lock is shared: taking it while it is held here
// gives the same lock, and it is let go of (its file removed) when the last one
// holding it lets go.
class FolderLock {
public:
    // The name of the lock file in a document folder.
    static const QString kFileName;
    // Whether name is that of the lock file, or of ".form.qdx.lock.rmlock",
    // a file of the lock's that a folder may hold beside it.
    static bool IsLockFileName(const QString& name);

    // Who holds a folder's lock, as far as can be told.
    struct Holder {
        bool thisProgram = false;  // an editor of this very program
        bool known = false;        // the lock file names a process
        qint64 pid = 0;
        QString host;              // the computer's name as the lock file gives it
        bool thisComputer = false;
        bool unverified = false;   // whether the lock file is held could not be
                                   // told: it cannot be read, or no locks are kept there
    };

    enum class Outcome {
        Taken,          // held here now (a lock file left in a folder that
                        // does not let it be replaced is held as it is)
        HeldElsewhere,  // another copy of the program holds it, as far as
                        // can be told (holder)
        Unavailable,    // no lock can be made there: a folder that cannot be
                        // written, or something other than a plain file in
                        // the lock file's place, which is neither followed,
                        // read nor replaced
    };
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        std::shared_ptr<FolderLock> lock;  // when Taken
        Holder holder;                     // when HeldElsewhere
    };

    // Takes the lock of folder, or shares it when this program holds it already.
    static Result Take(const framework::FolderItem& folder);
    // Whether folder is being edited: by an editor of this program, or by
    // another copy of it (which holds its lock); holder tells which.
    static bool InUse(const framework::FolderItem& folder, Holder* holder);
    // A lock file in folder that a copy of a folder brought along: the copy is
    // no one's to edit yet. Removed when it is a plain file that no copy holds.
    static void RemoveCopiedLock(const framework::FolderItem& folder);

    // "open in another copy of Quandrix (process 4242 on this computer)", or
    // as much of it as holder tells.
    static QString WhereOpen(const Holder& holder);
    // For a lock made on another computer, or one whose holding cannot be
    // told: how to open the folder all the same once that copy has ended
    // (" If that copy ... again."); "" otherwise.
    static QString IfGoneThere(const framework::FolderItem& folder, const Holder& holder);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock(QString folder, std::unique_ptr<framework::FileLock> file);

    QString folder_;
    std::unique_ptr<framework::FileLock> file_;
};
