#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace framework {

// A place in the file system: a file or a folder, existing or not. A value that
// holds a normalised absolute path; copying it copies the path, not the file.
// A default-constructed item is nil, and every operation on a nil item except
// IsNil and comparison throws NilObjectException.
class FolderItem {
public:
    FolderItem() = default;
    // A relative path is taken relative to the current folder; the empty path gives nil.
    explicit FolderItem(const QString& path);

    bool IsNil() const { return path_.isEmpty(); }

    // The last component of the path ("" for the root).
    QString Name() const;
    // The absolute path in the platform's notation.
    QString Path() const;

    // True also for a symbolic link whose target is missing.
    bool Exists() const;
    // True for a folder or a link to one.
    bool IsDirectory() const;
    // True for a regular file or a link to one: not a folder, named pipe, device or socket.
    bool IsFile() const;
    // True for a symbolic link, whatever it leads to (or whether it leads anywhere).
    bool IsLink() const;

    // The containing folder; nil for the root.
    FolderItem Parent() const;
    // The entry called name inside this folder. A name that could reach anywhere
    // else (empty, ".", "..", holding "/" or NUL) gives a nil item.
    FolderItem Child(const QString& name) const;

    // The entries of a folder sorted by name (ListedBefore); hidden entries
    // included. Not a folder: none. Count and Item list the folder anew at every
    // call: loops should take Children.
    QList<FolderItem> Children() const;
    // The order of a folder's listing: by name without regard to case, equal
    // names by their exact spelling. True when a comes before b.
    static bool ListedBefore(const QString& a, const QString& b);
    // The names of the entries of a folder in no particular order, hidden ones
    // included; none when it is not a folder. Much cheaper than Children for a
    // folder of many thousands.
    QStringList ChildNames() const;
    int Count() const;
    // The entry at a 1-based position of Children(); OutOfBoundsException outside 1..Count().
    FolderItem Item(int index) const;

    // Makes this folder (its parent must exist). True when it exists as a folder afterwards.
    bool CreateAsFolder() const;
    // The same, throwing FileError (the folder and the system's reason) when
    // it cannot be made.
    void CreateAsFolderOrThrow() const;

    // Size of a file in bytes; 0 for a folder or a missing item.
    qint64 Length() const;
    // Invalid when the item does not exist.
    QDateTime ModificationDate() const;

    // Removes a file, a link or an empty folder. False when it could not.
    bool Delete() const;
    // Removes the entries of this folder called names, in the order given: files,
    // links (the link itself, never what it leads to) and anything else but a
    // folder, which is left. A few are removed at once; many are removed on a
    // thread of their own and the call returns at once. A file written under one
    // of those names afterwards by WriteBytesAtomically is kept; CopyFileTo and
    // MoveFileTo wait until such removals have ended. Nothing happens when this
    // is not a folder or is a link to one.
    void DeleteEntries(const QStringList& names) const;
    // Waits until every removal DeleteEntries left to its thread has been done.
    static void WaitForBackgroundDeletions();
    // Makes sure that this entry is not removed by a DeleteEntries still under way:
    // when it is waiting to be removed it no longer is, and when it is being
    // removed right now, this returns once it is gone. For writers that are about
    // to put a file in its place.
    void KeepFromBackgroundDeletion() const;
    // More names than this given to DeleteEntries are removed in the background.
    static constexpr int kDeleteAtOnce = 256;

    // Copies this file, or this folder with everything in it, to destination; an
    // existing folder as destination receives the copy under this item's name. An
    // existing file at the target is replaced atomically; a folder copy never
    // merges into an existing one. The copy appears complete or not at all.
    bool CopyFileTo(const FolderItem& destination) const;
    // Moves this file or folder to destination (same rule for an existing folder).
    // Within a file system it is a rename; across file systems the item is copied,
    // the copy's sizes checked against the original, then the original deleted.
    // On failure the original is left as it was.
    bool MoveFileTo(const FolderItem& destination) const;
    bool MoveToTrash() const;

    // Four-character Mac type and creator codes, remembered per path for the
    // life of the process and otherwise without effect. "" when never set.
    QString MacType() const;
    QString MacCreator() const;
    void SetMacType(const QString& code) const;
    void SetMacCreator(const QString& code) const;

    static FolderItem TemporaryFolder();
    // A folder of this program's own, which only the user can enter (mode 0700)
    // and whose name nobody can know beforehand ("Quandrix-" and six random
    // characters), for what others must not read. It is made in the temporary
    // folder when that folder, and every folder on its way from the root, is
    // owned by the user or root and, where others may write to it, sticky (so
    // that no other account can move the folder made there and put a link in
    // its place); otherwise in the user's runtime folder (XDG_RUNTIME_DIR)
    // when that is the user's own and private, or else in the user's cache
    // folder (XDG_CACHE_HOME or ~/.cache, made with mode 0700 when missing).
    // Made at the first call, and again when the place for it has changed or
    // the folder is gone; removed when the program ends, if it is empty then.
    // Nil when it cannot be made; refusals (when given) then receives, a
    // sentence each, every place tried and why it was not used ("The
    // temporary folder “/tmp” was not used: other users may rename or remove
    // what is in it.").
    static FolderItem PrivateTemporaryFolder();
    static FolderItem PrivateTemporaryFolder(QStringList* refusals);
    // The folder of the program's executable.
    static FolderItem ApplicationFolder();
    // "Resources" and "Templates" beside the executable, or else those of the source tree.
    static FolderItem ResourcesFolder();
    static FolderItem TemplatesFolder();

    // Test hooks. An empty path restores the real application folder.
    static void SetApplicationFolderForTesting(const QString& path);
    // Makes MoveFileTo take its cross-file-system path even where a rename would do.
    static void SetForceCrossDeviceMoveForTesting(bool force);

    // Same normalised absolute path (nil equals nil only).
    bool operator==(const FolderItem& other) const { return path_ == other.path_; }

private:
    void RequireNotNil() const;
    // Makes this folder: 0 when it exists as a folder afterwards, else the
    // system's error number.
    int MakeFolder() const;

    QString path_;  // absolute, cleaned, '/' separators; empty for nil
};

} // namespace framework
