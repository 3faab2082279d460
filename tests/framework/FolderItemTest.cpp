/*
 * Exercises framework::FolderItem against real files, folders, pipes and symbolic links created in
 * a fresh temporary folder for each test. The fixture builds entries through Qt and POSIX calls,
 * wraps their paths in FolderItem values, and checks results by listing names and reading contents
 * back. The tests cover nil items, child-name checks, path normalisation, sorted 1-based listings,
 * creating and deleting, recursive copy and move, the trash, kinds of entry, batch deletion that
 * may finish in the background, per-path Mac codes and special folders. Static switches such as
 * the forced cross-device move and the application folder outlive the fixture, so each test that
 * sets one resets it itself.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/FolderItem.h"
#include "framework/RuntimeException.h"
#include "framework/TextFile.h"
#include "support/TestSupport.h"

using framework::FolderItem;

namespace {

// Each test gets its own QTemporaryDir, which removes the folder and everything in it when the
// fixture is destroyed, so no test sees another's entries.
class FolderItemTest : public ::testing::Test {
protected:
    // A new FolderItem is built on each call; tests compare items by value with ==, not by
    // identity.
    FolderItem Root() const { return FolderItem(dir_.path()); }

    // A file below the root (relative path with '/'), with its folders.
    FolderItem MakeFile(const QString& relative, const QByteArray& content = "x") const {
        // The relative path may contain folders; mkpath on the folder part creates any that are
        // missing, so "Doomed/f3" works before "Doomed" exists.
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // EXPECT, not ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The QFile closes, flushing the bytes, when the function returns, so callers read
        // complete content.
        f.write(content);
        return FolderItem(path);
    }

    static QByteArray Content(const FolderItem& file) {
        QFile f(file.Path());
        // A failed read yields a marker instead of an empty array, so a missing file can never
        // match expected empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    static QStringList Names(const FolderItem& folder) {
        QStringList names;
        // Names keep the order Children() returns, so comparing against a literal list also checks
        // the sort order.
        for (const FolderItem& item : folder.Children()) names.append(item.Name());
        return names;
    }

    // A small folder: a file, an empty sub-folder, a nested file and a link.
    FolderItem MakeTree(const QString& name) const {
        MakeFile(name + QStringLiteral("/top.txt"), "top");
        // 70000 identical bytes give the tree one file much larger than the others, so a truncated
        // copy fails the content check.
        MakeFile(name + QStringLiteral("/Images/cat.jpg"), QByteArray(70000, '\x7f'));
        QDir().mkpath(dir_.filePath(name + QStringLiteral("/Empty")));
        // The link target is relative, so a copied or moved tree's link must resolve to its own
        // top.txt, which ExpectTree checks.
        EXPECT_EQ(::symlink("top.txt", QFile::encodeName(dir_.filePath(name + QStringLiteral("/link"))).constData()), 0);
        return FolderItem(dir_.filePath(name));
    }

    static void ExpectTree(const FolderItem& folder) {
        // ASSERT stops here for a non-folder, because the Child lookups below would only add
        // confusing failures.
        ASSERT_TRUE(folder.IsDirectory()) << folder.Path().toStdString();
        // Names sort case-insensitively: e, i, l, t.
        EXPECT_EQ(Names(folder), QStringList({"Empty", "Images", "link", "top.txt"}));
        EXPECT_EQ(Content(folder.Child("top.txt")), "top");
        EXPECT_EQ(Content(folder.Child("Images").Child("cat.jpg")), QByteArray(70000, '\x7f'));
        // symLinkTarget resolves to an absolute path; it must equal this folder's top.txt, not the
        // source tree's.
        EXPECT_EQ(QFileInfo(folder.Child("link").Path()).symLinkTarget(), folder.Child("top.txt").Path());
        // The listing above shows Empty exists; a Count of 0 shows nothing was put into it.
        EXPECT_EQ(folder.Child("Empty").Count(), 0);
    }

    QTemporaryDir dir_;
};

// A default item and one built from an empty path are nil, equal to each other and unequal to a
// real item.
TEST_F(FolderItemTest, NilItemThrowsOnEveryOperation) {
    const FolderItem nil;
    EXPECT_TRUE(nil.IsNil());
    EXPECT_TRUE(FolderItem(QString()).IsNil());
    EXPECT_EQ(nil, FolderItem());
    EXPECT_FALSE(nil == Root());
    const FolderItem file = MakeFile("a.txt");
    // Each use is a separate lambda so every throw is checked alone and a failure names its index;
    // the last two pass nil as the target.
    const std::function<void()> uses[] = {
        [&] { nil.Name(); },           [&] { nil.Path(); },           [&] { nil.Exists(); },
        [&] { nil.IsDirectory(); },    [&] { nil.Parent(); },         [&] { nil.Child("a"); },
        [&] { nil.Children(); },       [&] { nil.Count(); },          [&] { nil.Item(1); },
        [&] { nil.CreateAsFolder(); }, [&] { nil.Length(); },         [&] { nil.ModificationDate(); },
        [&] { nil.Delete(); },         [&] { nil.CopyFileTo(Root()); }, [&] { nil.MoveFileTo(Root()); },
        [&] { nil.MoveToTrash(); },    [&] { nil.MacType(); },        [&] { nil.SetMacCreator("ttxt"); },
        [&] { file.CopyFileTo(nil); }, [&] { file.MoveFileTo(nil); },
    };
    for (size_t i = 0; i < std::size(uses); ++i)
        EXPECT_THROW(uses[i](), framework::NilObjectException) << "use " << i;
    // The refused copy and move to nil left the source in place.
    EXPECT_TRUE(file.Exists());
}

TEST_F(FolderItemTest, ChildRefusesNamesThatLeaveTheFolder) {
    // Each refused name yields a nil item rather than an exception: empty, "." and "..", anything
    // with a slash, and an embedded NUL character.
    const QString refused[] = {"", ".", "..", "a/b", "/", "/etc", "../x", "sub/", QString("a") + QChar(0) + "b"};
    for (const QString& name : refused) EXPECT_TRUE(Root().Child(name).IsNil()) << name.toStdString();

    // Dots are accepted unless the whole name is "." or "..", and a backslash is an ordinary
    // character.
    const QString accepted[] = {"...", ".hidden", "a b", "..x", "x..", "caf\u00e9", "back\\slash"};
    for (const QString& name : accepted) {
        const FolderItem child = Root().Child(name);
        ASSERT_FALSE(child.IsNil()) << name.toStdString();
        EXPECT_EQ(child.Name(), name);
        EXPECT_EQ(child.Parent(), Root());
    }
}

TEST_F(FolderItemTest, PathsAreNormalisedAndAbsolute) {
    // "x" never exists, so resolving "x/../y/" to "y" and dropping the trailing slash must be done
    // on the path text alone.
    EXPECT_EQ(FolderItem(dir_.path() + "/x/../y/"), Root().Child("y"));
    EXPECT_EQ(FolderItem(dir_.path() + "//y/./").Path(), dir_.path() + "/y");
    // A relative path is made absolute against the current folder when the item is built.
    EXPECT_EQ(FolderItem("rel/name.txt"), FolderItem(QDir::currentPath() + "/rel/name.txt"));
    // The root folder has an empty name and a nil parent, and its child's path gets no doubled
    // slash.
    EXPECT_EQ(FolderItem("/").Name(), "");
    EXPECT_TRUE(FolderItem("/").Parent().IsNil());
    EXPECT_EQ(FolderItem("/top").Parent(), FolderItem("/"));
    EXPECT_EQ(FolderItem("/").Child("top"), FolderItem("/top"));
    EXPECT_EQ(FolderItem("/a/b.txt").Name(), "b.txt");
}

TEST_F(FolderItemTest, ListsEntriesSortedByNameWithoutRegardToCase) {
    for (const char* name : {"b", "A", "ab", "C.txt", "a", ".hidden", "_x", "B2"}) MakeFile(name);
    QDir().mkdir(dir_.filePath("Bdir"));
    // Folders sort among files rather than first, "_" sorts before letters, and "A" and "a" are
    // both kept.
    const QStringList expected = {".hidden", "_x", "A", "a", "ab", "b", "B2", "Bdir", "C.txt"};
    EXPECT_EQ(Names(Root()), expected);
    EXPECT_EQ(Root().Count(), expected.size());
    // Item counts from 1: Item(1) is the first of nine entries and Item(9) the last, so 0 and 10
    // are out of bounds.
    EXPECT_EQ(Root().Item(1).Name(), ".hidden");
    EXPECT_EQ(Root().Item(9).Name(), "C.txt");
    EXPECT_EQ(Root().Item(8), Root().Child("Bdir"));
    EXPECT_THROW(Root().Item(0), framework::OutOfBoundsException);
    EXPECT_THROW(Root().Item(10), framework::OutOfBoundsException);
    // A file or a missing item has no entries.
    EXPECT_EQ(Root().Child("b").Count(), 0);
    EXPECT_EQ(Root().Child("missing").Count(), 0);
}

TEST_F(FolderItemTest, ReportsStateCreatesAndDeletes) {
    const FolderItem file = MakeFile("data.txt", "12345");
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.IsDirectory());
    // Length is the size in bytes, five for "12345".
    EXPECT_EQ(file.Length(), 5);
    EXPECT_EQ(file.ModificationDate(), QFileInfo(file.Path()).lastModified());
    EXPECT_TRUE(Root().IsDirectory());
    // A folder reports Length 0.
    EXPECT_EQ(Root().Length(), 0);

    const FolderItem missing = Root().Child("missing");
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.Length(), 0);
    // A missing item gives an invalid QDateTime instead of throwing.
    EXPECT_FALSE(missing.ModificationDate().isValid());
    EXPECT_FALSE(missing.Delete());

    const FolderItem folder = Root().Child("Folder");
    EXPECT_TRUE(folder.CreateAsFolder());
    EXPECT_TRUE(folder.CreateAsFolder()) << "an existing folder is fine";
    EXPECT_TRUE(folder.IsDirectory());
    EXPECT_FALSE(file.CreateAsFolder()) << "a file is in the way";
    EXPECT_FALSE(missing.Child("deeper").CreateAsFolder()) << "the parent is missing";

    // Delete takes files and empty folders only.
    MakeFile("Folder/inner.txt");
    // Delete is not recursive: a folder with contents is refused and the contents stay.
    EXPECT_FALSE(folder.Delete());
    EXPECT_TRUE(folder.Child("inner.txt").Exists());
    EXPECT_TRUE(folder.Child("inner.txt").Delete());
    EXPECT_TRUE(folder.Delete());
    EXPECT_FALSE(folder.Exists());
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(file.Exists());
}

TEST_F(FolderItemTest, CopiesFilesAndFolders) {
    const FolderItem file = MakeFile("a.txt", "alpha");
    const FolderItem into = Root().Child("Into");
    ASSERT_TRUE(into.CreateAsFolder());

    EXPECT_TRUE(file.CopyFileTo(Root().Child("b.txt")));
    EXPECT_EQ(Content(Root().Child("b.txt")), "alpha");
    EXPECT_TRUE(file.CopyFileTo(into)) << "an existing folder receives the copy under the same name";
    EXPECT_EQ(Content(into.Child("a.txt")), "alpha");

    const FolderItem old = MakeFile("old.txt", "a much longer old content");
    // The old content is longer than "alpha", so an exact match shows the target was replaced
    // whole, not overwritten in place.
    EXPECT_TRUE(file.CopyFileTo(old));
    EXPECT_EQ(Content(old), "alpha");
    // Copying a file onto itself is refused.
    EXPECT_FALSE(file.CopyFileTo(file));
    // A failed copy from a missing source creates no target.
    EXPECT_FALSE(Root().Child("missing").CopyFileTo(Root().Child("c.txt")));
    EXPECT_FALSE(Root().Child("c.txt").Exists());

    const FolderItem tree = MakeTree("Tree");
    // A folder copy to a new name recreates the whole tree, link included.
    EXPECT_TRUE(tree.CopyFileTo(Root().Child("Copy")));
    ExpectTree(Root().Child("Copy"));
    EXPECT_TRUE(tree.CopyFileTo(into));
    ExpectTree(into.Child("Tree"));
    // The copies leave the source tree intact.
    ExpectTree(tree);
    EXPECT_FALSE(tree.CopyFileTo(into)) << "a folder copy never merges into an existing folder";
    EXPECT_FALSE(tree.CopyFileTo(tree.Child("Images"))) << "not into itself";
    EXPECT_FALSE(tree.Child("Images").Child("Tree").Exists());
    EXPECT_FALSE(tree.CopyFileTo(old)) << "a folder does not replace a file";
    // The refused folder copy left the file untouched.
    EXPECT_EQ(Content(old), "alpha");

    // A copy must leave no entry ending in ".tmp" beside its results in any folder it wrote to.
    for (const FolderItem& folder : {Root(), into, tree.Child("Images")})
        for (const QString& name : Names(folder)) EXPECT_FALSE(name.endsWith(".tmp")) << name.toStdString();
}

// Moves with a rename and with the copy-and-delete path taken across file systems.
TEST_F(FolderItemTest, MovesFilesAndFoldersByRenameAndByCopy) {
    // Each pass works in its own base folder, so the two passes never meet in the shared temporary
    // folder.
    for (const bool crossDevice : {false, true}) {
        SCOPED_TRACE(crossDevice ? "copy and delete" : "rename");
        // The switch is static and affects every FolderItem until it is reset after the loop.
        FolderItem::SetForceCrossDeviceMoveForTesting(crossDevice);
        const FolderItem base = Root().Child(crossDevice ? "copy" : "rename");
        ASSERT_TRUE(base.CreateAsFolder());
        const FolderItem file = MakeFile(base.Name() + "/a.txt", "alpha");
        // Setting both access and modification time to 1000000000 seconds after the epoch makes
        // the time differ from now, so a move that stamped a fresh time would fail the check
        // below.
        const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file.Path()).constData(), past, 0), 0);
        const QDateTime modified = QDateTime::fromSecsSinceEpoch(1000000000);
        const FolderItem tree = MakeTree(base.Name() + "/Tree");
        const FolderItem into = base.Child("Into");
        ASSERT_TRUE(into.CreateAsFolder());

        EXPECT_TRUE(file.MoveFileTo(base.Child("b.txt")));
        EXPECT_FALSE(file.Exists());
        EXPECT_EQ(Content(base.Child("b.txt")), "alpha");
        EXPECT_EQ(base.Child("b.txt").ModificationDate(), modified);
        // Moving into an existing folder keeps the name.
        EXPECT_TRUE(base.Child("b.txt").MoveFileTo(into));
        EXPECT_EQ(Content(into.Child("b.txt")), "alpha");
        const FolderItem replaced = MakeFile(base.Name() + "/replaced.txt", "old content");
        // A move onto an existing file replaces it.
        EXPECT_TRUE(into.Child("b.txt").MoveFileTo(replaced));
        EXPECT_EQ(Content(replaced), "alpha");

        // A folder moved into a folder ends up as into/Tree, and the source is gone.
        EXPECT_TRUE(tree.MoveFileTo(into));
        EXPECT_FALSE(tree.Exists());
        ExpectTree(into.Child("Tree"));
        EXPECT_TRUE(into.Child("Tree").MoveFileTo(base.Child("Renamed")));
        ExpectTree(base.Child("Renamed"));

        // Refusals leave everything where it was.
        EXPECT_FALSE(base.Child("Renamed").MoveFileTo(base.Child("Renamed").Child("Images")));
        EXPECT_FALSE(base.Child("missing").MoveFileTo(into));
        ExpectTree(base.Child("Renamed"));
        // After the moves only these three remain: a.txt, b.txt and Tree have all gone from the
        // base.
        EXPECT_EQ(Names(base), QStringList({"Into", "Renamed", "replaced.txt"}));
    }
    // Reset so later tests move by rename.
    FolderItem::SetForceCrossDeviceMoveForTesting(false);
}

TEST_F(FolderItemTest, FailedCopyInAMoveLeavesTheSourceAndNoTrace) {
    const FolderItem tree = MakeTree("Tree");
    // A named pipe cannot be copied, so the copy fails after other entries were copied.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.Child("zz-pipe").Path()).constData(), 0600), 0);
    const FolderItem into = Root().Child("Into");
    ASSERT_TRUE(into.CreateAsFolder());
    FolderItem::SetForceCrossDeviceMoveForTesting(true);
    // The forced copy path meets the pipe and the whole move fails.
    EXPECT_FALSE(tree.MoveFileTo(into));
    FolderItem::SetForceCrossDeviceMoveForTesting(false);
    // Nothing partly copied is left in the target, and no stray entry appears beside it.
    EXPECT_EQ(into.Count(), 0);
    EXPECT_EQ(Names(Root()), QStringList({"Into", "Tree"}));
    // The source keeps every entry, the pipe included, with full content.
    EXPECT_EQ(Names(tree), QStringList({"Empty", "Images", "link", "top.txt", "zz-pipe"}));
    EXPECT_EQ(Content(tree.Child("Images").Child("cat.jpg")), QByteArray(70000, '\x7f'));
}

// The test needs /dev/shm on a device different from the temporary folder's; equal st_dev values
// mean one file system, so the test is skipped.
TEST_F(FolderItemTest, MovesAcrossARealFileSystemBoundary) {
    struct stat tmp, shm;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(dir_.path()).constData(), &tmp) != 0
        || tmp.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // The template's XXXXXX is replaced with a unique suffix, and the folder is removed when
    // `other` goes out of scope.
    QTemporaryDir other(QStringLiteral("/dev/shm/quandrix-test-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    const FolderItem there(other.path());

    const FolderItem file = MakeFile("a.txt", "alpha");
    // The testing switch stays off here, so the real cross-file-system case is met.
    EXPECT_TRUE(file.MoveFileTo(there));
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(Content(there.Child("a.txt")), "alpha");

    EXPECT_TRUE(MakeTree("Tree").MoveFileTo(there));
    EXPECT_FALSE(Root().Child("Tree").Exists());
    ExpectTree(there.Child("Tree"));
    EXPECT_TRUE(there.Child("Tree").MoveFileTo(Root().Child("Back")));
    ExpectTree(Root().Child("Back"));
    // Only a.txt remains after the tree moved back.
    EXPECT_EQ(Names(there), QStringList({"a.txt"}));
}

TEST_F(FolderItemTest, MovesToTheTrash) {
    // qgetenv returns empty for both an unset and an empty variable, so wasSet records which one
    // to restore at the end.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    ASSERT_TRUE(Root().Child("share").CreateAsFolder());
    // Pointing XDG_DATA_HOME inside the temporary folder keeps the trash there instead of in the
    // user's data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("share")));
    const FolderItem file = MakeFile("doomed.txt", "bye");
    EXPECT_TRUE(file.MoveToTrash());
    EXPECT_FALSE(file.Exists());
    // The trashed file lands under Trash/files with its own name.
    EXPECT_EQ(Content(FolderItem(dir_.filePath("share/Trash/files/doomed.txt"))), "bye");
    EXPECT_FALSE(Root().Child("missing").MoveToTrash());
    // No trash folder can be made: nothing moves, nor lands in the current folder.
    ASSERT_TRUE(QDir(dir_.filePath("share/Trash")).removeRecursively());
    const FolderItem kept = MakeFile("kept.txt", "stay");
    // A plain file named Trash blocks creating the trash folder.
    MakeFile("share/Trash", "not a folder");
    const QString current = QDir::currentPath();
    // With the temporary folder as the current folder, anything written through a relative path
    // would appear there and be caught by the "files" check below.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    EXPECT_FALSE(kept.MoveToTrash());
    QDir::setCurrent(current);
    EXPECT_EQ(Content(kept), "stay");
    EXPECT_FALSE(Root().Child("files").Exists());
    if (wasSet) qputenv("XDG_DATA_HOME", saved);
    else qunsetenv("XDG_DATA_HOME");
}

TEST_F(FolderItemTest, TellsFilesLinksAndOtherEntriesApart) {
    MakeFile("file");
    ASSERT_TRUE(Root().Child("folder").CreateAsFolder());
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir_.filePath("pipe")).constData(), 0600), 0);
    // Relative targets resolve against the temporary folder; "missing" leaves a dangling link and
    // /dev/zero is a device.
    const std::pair<const char*, const char*> links[] = {
        {"file link", "file"}, {"folder link", "folder"}, {"dangling", "missing"}, {"device link", "/dev/zero"}};
    for (const auto& [name, target] : links)
        ASSERT_EQ(::symlink(target, QFile::encodeName(dir_.filePath(QString::fromLatin1(name))).constData()), 0);
    struct Case {
        const char* name;
        bool exists, isFile, isLink, isDirectory;
    };
    // A dangling link still exists as a link; IsFile and IsDirectory follow links; the pipe and
    // the device link are neither.
    const Case cases[] = {
        {"file", true, true, false, false},
        {"folder", true, false, false, true},
        {"pipe", true, false, false, false},
        {"file link", true, true, true, false},
        {"folder link", true, false, true, true},
        {"dangling", true, false, true, false},
        {"device link", true, false, true, false},
        {"missing", false, false, false, false},
    };
    for (const Case& c : cases) {
        const FolderItem item = Root().Child(QString::fromLatin1(c.name));
        EXPECT_EQ(item.Exists(), c.exists) << c.name;
        EXPECT_EQ(item.IsFile(), c.isFile) << c.name;
        EXPECT_EQ(item.IsLink(), c.isLink) << c.name;
        EXPECT_EQ(item.IsDirectory(), c.isDirectory) << c.name;
    }
    // ChildNames order is not relied on; after sorting it must name the same entries as Children,
    // pipe and dangling link included.
    QStringList names = Root().ChildNames();
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, Names(Root()));
    // A file has no child names.
    EXPECT_TRUE(Root().Child("file").ChildNames().isEmpty());
}

// Entries called by name go, files and links alike; folders, and what links lead
// to, stay. Few at once, many in the background.
TEST_F(FolderItemTest, DeleteEntriesRemovesFilesAndLinksButNoFolderNorWhatALinkLeadsTo) {
    // One pass stays below kDeleteAtOnce and one exceeds it by 50, covering both the immediate and
    // the background removal.
    for (const int files : {3, FolderItem::kDeleteAtOnce + 50}) {
        SCOPED_TRACE(files);
        const FolderItem outside = MakeFile("Outside/keep.txt", "keep");
        const FolderItem folder = Root().Child("Doomed");
        QStringList names;
        for (int i = 0; i < files; ++i) {
            names.append(QStringLiteral("f%1").arg(i));
            MakeFile(QStringLiteral("Doomed/f%1").arg(i));
        }
        MakeFile("Doomed/kept");
        ASSERT_TRUE(folder.Child("sub").CreateAsFolder());
        // The link is absolute and points outside the folder, so following it would delete
        // keep.txt.
        ASSERT_EQ(::symlink(QFile::encodeName(outside.Path()).constData(),
                            QFile::encodeName(folder.Child("link").Path()).constData()),
                  0);
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Child("pipe").Path()).constData(), 0600), 0);
        // A folder, a link, a pipe, a missing name and names leaving the folder are mixed in; only
        // files, links and the pipe may go.
        names << "sub" << "link" << "pipe" << "missing" << "../Outside" << "." << "..";
        folder.DeleteEntries(names);
        // Waiting first stops the listing from racing a background removal.
        FolderItem::WaitForBackgroundDeletions();
        EXPECT_EQ(Names(folder), QStringList({"kept", "sub"}));
        EXPECT_EQ(Content(outside), "keep");
        // Through a link to it, a folder is not touched.
        ASSERT_EQ(::symlink("Doomed", QFile::encodeName(dir_.filePath("Doomed link")).constData()), 0);
        // Called through a link to the folder, DeleteEntries removes nothing.
        Root().Child("Doomed link").DeleteEntries({"kept"});
        EXPECT_TRUE(folder.Child("kept").Exists());
        // The cleanup lets the second pass reuse the same names from an empty start.
        QDir(folder.Path()).removeRecursively();
        QDir(Root().Child("Outside").Path()).removeRecursively();
        Root().Child("Doomed link").Delete();
    }
}

TEST_F(FolderItemTest, AFileWrittenWhileEntriesAreRemovedInTheBackgroundIsKept) {
    const FolderItem folder = Root().Child("History");
    const int count = 3000;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names.append(QStringLiteral("f%1").arg(i));
        MakeFile(QStringLiteral("History/f%1").arg(i), "old");
    }
    // There is no wait here; the writes below may meet the removal at any point.
    folder.DeleteEntries(names);
    // Written at once, whether or not the removal has reached them yet.
    for (const int i : {0, count / 2, count - 1})
        framework::WriteBytesAtomically(folder.Child(QStringLiteral("f%1").arg(i)), "new");
    // A copy waits for the removal to end: it holds what is left, complete.
    ASSERT_TRUE(folder.CopyFileTo(Root().Child("Copy")));
    const QStringList kept({"f0", QStringLiteral("f%1").arg(count / 2), QStringLiteral("f%1").arg(count - 1)});
    QStringList left = Names(folder);
    // Both lists get a plain sort, so they are compared as sets whatever order Names returns.
    left.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(left, expected);
    for (const QString& name : kept) {
        EXPECT_EQ(Content(folder.Child(name)), "new") << name.toStdString();
        EXPECT_EQ(Content(Root().Child("Copy").Child(name)), "new") << name.toStdString();
    }
    // The copy holds just the three rewritten files.
    EXPECT_EQ(Root().Child("Copy").Count(), 3);
}

TEST_F(FolderItemTest, RemembersMacCodesPerPath) {
    // The file is never created; the codes are held by path alone.
    const FolderItem file = Root().Child("form.qdx");
    EXPECT_EQ(file.MacType(), "");
    file.SetMacType("TEXT");
    file.SetMacCreator("QDRX");
    // A path spelled differently that normalises to the same place sees the same codes.
    const FolderItem samePlace(dir_.path() + "/sub/../form.qdx");
    EXPECT_EQ(samePlace.MacType(), "TEXT");
    EXPECT_EQ(samePlace.MacCreator(), "QDRX");
    // A path with no codes set gives an empty string.
    EXPECT_EQ(Root().Child("other").MacCreator(), "");
    EXPECT_FALSE(file.Exists()) << "the codes touch no file";
}

TEST_F(FolderItemTest, FindsSpecialFolders) {
    // Without an override, the special folders follow Qt's temporary and application paths.
    EXPECT_EQ(FolderItem::TemporaryFolder(), FolderItem(QDir::tempPath()));
    EXPECT_EQ(FolderItem::ApplicationFolder(), FolderItem(QCoreApplication::applicationDirPath()));

    // The override is static and is cleared below so later tests see the real application folder.
    FolderItem::SetApplicationFolderForTesting(dir_.path());
    EXPECT_EQ(FolderItem::ApplicationFolder(), Root());
    ASSERT_TRUE(Root().Child("Resources").CreateAsFolder());
    // Resources is looked up beside the application folder once it exists there.
    EXPECT_EQ(FolderItem::ResourcesFolder(), Root().Child("Resources"));
    // Without a Templates folder beside the program, the source tree's is taken.
    EXPECT_NE(FolderItem::TemplatesFolder().Parent(), Root());
    EXPECT_EQ(FolderItem::TemplatesFolder().Name(), "Templates");
    FolderItem::SetApplicationFolderForTesting(QString());
    EXPECT_EQ(FolderItem::ApplicationFolder(), FolderItem(QCoreApplication::applicationDirPath()));
    // With the override cleared, the Resources and Templates folders share one parent.
    EXPECT_EQ(FolderItem::ResourcesFolder().Parent(), FolderItem::TemplatesFolder().Parent());
}

} // namespace
