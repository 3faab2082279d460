#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace framework {

// A file in a folder that one process at a time holds: the operating system's
// exclusive lock on the open file (flock), which it drops when the process
// ends, however it ends. A copy of the file carries none, so a file that no
// process holds is a lock left behind, whoever made it, and the next one to
// ask takes it. What the file says (a text of its holder's) only describes the
// holder to whoever finds it held.
//
// Nothing at the file's name is followed, waited on or written into that is not
// a plain file made for the lock: a link, a folder, a pipe or a device there
// makes the lock unavailable and stays as it is. A file left behind is replaced
// by a new one (written beside it and renamed over it), never written into.
//
// Two descriptors of one process conflict as two processes do: a process asks
// for each lock once and shares what it gets.
class FileLock {
public:
    enum class Outcome {
        Held,           // held by this object now
        HeldElsewhere,  // another open file holds it (text)
        Unavailable,    // no lock can be had at that name
    };
    struct Attempt {
        Outcome outcome = Outcome::Unavailable;
        std::unique_ptr<FileLock> lock;  // when Held
        QByteArray text;                 // when HeldElsewhere: the start of the holder's text
    };

    // No more than this much of a holder's text is read.
    static constexpr qint64 kMaxTextBytes = 4096;

    // Takes the lock file called name in folder, made with text when it is not
    // there or left behind. Never waits.
    static Attempt Take(const QString& folder, const QString& name, const QByteArray& text);
    // Removes the file called name in folder when it is a plain file that no
    // one holds. True when it removed it.
    static bool RemoveIfUnheld(const QString& folder, const QString& name);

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
