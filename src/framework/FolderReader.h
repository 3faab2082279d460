#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

#include "framework/FolderItem.h"

namespace framework {

// Reads the files of a folder that may come from someone else, without ever
// touching anything outside it, hanging on it or writing to it.
//
// The folder is read only when it is a folder, not a link to one, and it is
// opened once: every entry is looked at and opened relative to it, so that a
// folder swapped for a link afterwards leads nowhere else. Only regular files
// are read. A link is followed only when it leads to a regular file inside the
// folder (the folder's path with every link resolved); named pipes, devices,
// sockets and folders are never opened for reading, and no file larger than
// the limit given is read. What is opened is checked once more once open (the
// entry may have been swapped), and it is opened without waiting, so that a
// named pipe put in a regular file's place cannot hang the reader.
//
// Entries and Read may be called from several threads at once.
class FolderReader {
public:
    // What became of opening the folder.
    enum class FolderState {
        Open,
        Missing,     // nothing of that name
        Link,        // a link to another place, whatever it leads to
        NotFolder,   // something that is not a folder
        Unreadable,  // it could not be opened: Error() says why
    };

    // What became of reading one file.
    enum class FileState {
        Read,
        Unreadable,    // it could not be looked at, opened or read: error says why
        DanglingLink,  // a link that leads nowhere
        LinkOutside,   // a link to something outside the folder
        Folder,
        NamedPipe,
        Device,
        Socket,
        NotRegular,    // anything else that is not a regular file
        TooLarge,      // larger than the limit: size says how large
    };

    // An entry of the folder: its name as the file system holds it and as text.
    struct Entry {
        QString name;
        QByteArray native;
        // The listing said it is a regular file: it is opened at once (and
        // checked once open) instead of being looked at first.
        bool listedRegular = false;
    };

    struct File {
        FileState state = FileState::Unreadable;
        QString error;          // Unreadable: the system's reason, as a phrase ("Permission denied")
        qint64 size = 0;        // TooLarge: the bytes it holds, or those found in it while it was read
        qint64 createdMs = -1;  // Read: its birth time where the file system keeps one, else its last change
    };

    // Opens folder for reading.
    explicit FolderReader(const FolderItem& folder);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    FolderState State() const { return state_; }
    // Why the folder could not be opened (Unreadable), as the system says it.
    const QString& Error() const { return error_; }

    // The folder's entries but "." and "..", hidden ones included, sorted as
    // FolderItem::Children sorts them (FolderItem::ListedBefore); none when the
    // folder is not open.
    std::vector<Entry> Entries() const;

    // Reads the file of entry whole into bytes, which keeps the room it already
    // had (a buffer given file after file is seldom made again). A file that
    // holds more than maxBytes, or is found to while it is read, is not read.
    File Read(const Entry& entry, qint64 maxBytes, QByteArray* bytes) const;

private:
    FolderState state_ = FolderState::Missing;
    QString error_;
    int fd_ = -1;
    QByteArray canonical_;  // the folder's path with every link resolved, without a trailing "/"
};

} // namespace framework
