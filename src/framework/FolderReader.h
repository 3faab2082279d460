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
// folder, and it is followed beneath the folder opened, never by a path: a
// relative link from where it stands, without climbing above the folder on the
// way; an absolute one when it names a place inside the folder by the folder's
// own path (as given, or with every link resolved). Whatever is swapped while
// a link is followed (a subfolder for a link to another place, the folder for a
// link), what is opened is still beneath the folder or nothing. Named pipes,
// devices, sockets and folders are never opened for reading, and no file larger
// than the limit given is read. What is opened is checked once more once open
// (the entry may have been swapped), and it is opened without waiting, so that
// a named pipe put in a regular file's place cannot hang the reader.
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

    // Links are followed by walking them name by name here even where the
    // kernel could follow them beneath the folder itself, so that tests reach
    // the walk that kernels without that call depend on.
    static void SetWalkForTesting(bool walk);

private:
    // Opens path beneath the folder with flags (a link at its end followed),
    // or gives -1 with errno set: EXDEV when it leads outside the folder.
    int OpenBeneath(const QByteArray& path, int flags) const;

    FolderState state_ = FolderState::Missing;
    QString error_;
    int fd_ = -1;
    bool kernelBeneath_ = false;  // the kernel resolves paths beneath a folder (openat2)
    // The folder's absolute paths, each as its names: as it was given, and with
    // every link resolved where that differs.
    std::vector<std::vector<QByteArray>> ownPaths_;
};

} // namespace framework
