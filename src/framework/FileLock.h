#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace framework {

// A file in a folder that one process at a time holds: the operating system's
// exclusive lock on the open file (flock), which it drops when the process
// ends, however it ends. A copy of the file carries none, so a file that no
// process holds is a lock left behind, whoever made it, and the next one to
// ask takes it. What the file says (a text of its holder's) describes the
// holder to whoever finds it held, and can tell of a holder whose lock does not
// reach here (on another computer, or through another mount).
//
// The lock is always taken on the file as opened through its own name, which
// is the one name every holder goes by: on some file systems (FUSE mounts) a
// lock taken through another name of the same file does not cover this one. A
// new file is made empty at its name, locked, and then given its text. Another
// taker that finds it meanwhile, unheld and empty, takes it over; the maker
// then holds a file that no longer has the name, and looks again. Whoever holds
// a file once it has made sure that the name still names it holds the lock.
// Lock files are readable by all, so that every account that may open the
// folder can tell whether it is held; a file this account may not open counts
// as held. On a file system that keeps no such locks the file alone marks the
// lock: made where there is none, and held by whoever it names where there is.
//
// Nothing at the file's name is followed, waited on or written into that is not
// a plain file made for the lock: a link, a folder, a pipe or a device there
// makes the lock unavailable and stays as it is. A file left behind is removed
// while it is held and a new one made in its place, never written into.
//
// Two descriptors of one process conflict as two processes do: a process asks
// for each lock once and shares what it gets.
class FileLock {
public:
    enum class Outcome {
        Held,           // held by this object now
        HeldElsewhere,  // another open file holds it (text), or its text
                        // tells of a holder beyond this lock's sight
        CannotTell,     // a file is there of which it cannot be told here
                        // whether it is held (one this account may not open,
                        // or one on a file system that keeps no such locks):
                        // held, as far as can be told (text, when read)
        Unavailable,    // no lock can be had at that name
    };
    struct Attempt {
        Outcome outcome = Outcome::Unavailable;
        std::unique_ptr<FileLock> lock;  // when Held
        QByteArray text;                 // when HeldElsewhere or CannotTell: the start of the holder's text
    };

    // No more than this much of a holder's text is read.
    static constexpr qint64 kMaxTextBytes = 4096;

    // A file at the lock's name that no one here holds: its text, and which
    // file it is (its device and number).
    struct Unheld {
        QByteArray text;
        quint64 device = 0;
        quint64 inode = 0;
    };
    using HeldBeyondSight = std::function<bool(const Unheld& found)>;

    // Takes the lock file called name in folder, made with text when it is not
    // there or left behind. A file that no one here holds is left behind
    // unless heldBeyondSight says that its holder's lock cannot be seen from
    // here: then it is held elsewhere. Never waits for what lies at the name;
    // other takers changing it meanwhile are given a moment (a few
    // milliseconds in all) to finish.
    static Attempt Take(const QString& folder, const QString& name, const QByteArray& text,
                        const HeldBeyondSight& heldBeyondSight = nullptr);
    // Whether process pid holds a lock on found as another mount shows it: a
    // lock of its on a file of the same number on another device, as a FUSE
    // mount that passes the numbers on (bindfs) and the folder it shows, where
    // a lock taken through the one does not reach the other.
    static bool HeldThroughAnotherMount(qint64 pid, const Unheld& found);
    // Removes the file called name in folder when it is a plain file that no
    // one holds: on a file system that keeps no such locks, any plain file
    // there (the caller knows it to be no one's, as a copy it has just made).
    // True when it removed it.
    static bool RemoveIfUnheld(const QString& folder, const QString& name);

    // For tests: when set, locks files in place of the operating system, as a
    // file system would (flock's arguments and result, errno set).
    using LockCall = int (*)(int fd, int operation);
    static LockCall lockForTesting;
    // For tests: when set, called as a lock is taken, with "made" once this
    // taker has made a new file at the name, "opened" once it has opened the
    // file it found there (neither locked yet), and "locked" once it has
    // locked it (the name not yet looked at again).
    using StepProbe = void (*)(const char* step);
    static StepProbe stepProbeForTesting;

    // Lets go, removing the file when its name still names it.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    FileLock(int folder, QByteArray name, int file);

    int folder_;       // the folder, open
    QByteArray name_;  // the file's name in it
    int file_;         // the file, open and locked
};

} // namespace framework
