// The files of the undo history: how their names are read, which of them a
// change drops, and the temporary files that saves cut off by a crash leave.

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "DocumentFolderFixture.h"
#include "framework/TextFile.h"
#include "support/LeftTemporary.h"
#include "support/ShownDocument.h"

namespace shown = testsupport::shown;
using testsupport::ShownReport;

namespace {

using documenttest::DocumentFolderTest;
using framework::FolderItem;

const QString kUndoFiles = QStringLiteral("Undo Files");

QString SnapshotName(int n) { return QStringLiteral("undo_%1.qdx").arg(n); }

class SnapshotFiles : public DocumentFolderTest {
protected:
    // A questionnaire file recording step n and UndoCurrent n.
    static QByteArray File(int n) {
        return "FORM=encoding\autf8\nStep\a" + QByteArray::number(n) + "\n\nUndoCurrent\a" + QByteArray::number(n)
               + "\n\rSECTION=SectionName\aS" + QByteArray::number(n) + "\n\r";
    }

    // A saved document folder with snapshots 0..last, form.qdx recording current.
    FolderItem MakeHistory(int last, int current) {
        const FolderItem folder = MakeDocumentFolder(QStringLiteral("Study"), File(current));
        for (int n = 0; n <= last; ++n) WriteBytes(folder.Child(kUndoFiles).Child(SnapshotName(n)), File(n));
        return folder;
    }

    static void Change(qDoc& doc, int step) {
        doc.Settings->SetValue(QStringLiteral("Step"), QString::number(step));
        doc.Dirty = true;
        shown::UndoSave(doc);
    }

    // Sets the entry's modification time that many seconds back (a link itself, not its target).
    static void Age(const FolderItem& entry, qint64 seconds) {
        const struct timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(entry.Path()).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
            << entry.Path().toStdString();
    }
};

// The number of "undo_…qdx" is the text after the "_" up to the next "_", cut
// before its first ".", read as a number (0 when none) and kept within range;
// a name must begin with "undo_" and end with ".qdx" as the program writes them.
// A name that is a snapshot's is gathered from the document folder on opening.
TEST_F(SnapshotFiles, NumbersAreReadFromTheirNames) {
    constexpr int kMax = qDoc::kMaxUndoNumber;
    struct Case {
        const char* name;
        int number;  // -1: not a snapshot's name
    };
    const Case cases[] = {
        {"undo_12.qdx", 12},
        {"undo_012.qdx", 12},
        {"undo_3_x.qdx", 3},
        {"undo_4_5_6.qdx", 4},
        {"undo_7.5.qdx", 7},
        {"undo_8.qdx.qdx", 8},
        {"undo_.qdx", 0},
        {"undo_abc.qdx", 0},
        {"undo__9.qdx", 0},
        {"undo_3a.qdx", 3},
        {"undo_ 11.qdx", 11},
        {"undo_-4.qdx", 0},
        {"undo_1e3.qdx", 1000},
        {"undo_&h10.qdx", 16},
        {"undo_999999.qdx", 999999},
        {"undo_1000000.qdx", kMax},
        {"undo_1000001.qdx", kMax},
        {"undo_2000000000.qdx", kMax},
        {"undo_99999999999999999999999.qdx", kMax},
        {"Undo_1.qdx", -1},
        {"UNDO_1.QDX", -1},
        {"undo_7.QDX", -1},
        {"undo_5.qdx.bak", -1},
        {"undo5.qdx", -1},
        {".undo_5.qdx.a1.tmp", -1},
    };
    const FolderItem folder = MakeDocumentFolder(QStringLiteral("Study"), File(0));
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        WriteBytes(folder.Child(name), "loose");
        qDoc doc(folder, ShownReport());
        EXPECT_TRUE(TakeMessages().isEmpty()) << c.name;
        EXPECT_EQ(doc.GetUndoMax(), std::max(c.number, 0)) << c.name;
        const bool gathered = c.number >= 0;
        EXPECT_EQ(folder.Child(kUndoFiles).Child(name).Exists(), gathered) << c.name;
        EXPECT_EQ(folder.Child(name).Exists(), !gathered) << c.name;
        folder.Child(kUndoFiles).Child(name).Delete();
        folder.Child(name).Delete();
    }
}

// The redo steps a change drops are the entries whose names read as numbers
// above the new snapshot, read the same way: a stray huge number costs one
// listing of the folder and is gone, and later openings do not count it.
TEST_F(SnapshotFiles, AChangeDropsEveryNameThatReadsAsARedoStep) {
    const FolderItem folder = MakeHistory(2, 1);
    const FolderItem undoFiles = folder.Child(kUndoFiles);
    const QStringList dropped({"undo_3_x.qdx", "undo_7.5.qdx", "undo_2000000000.qdx"});
    const QStringList kept({"undo_2_old.qdx", "undo_.qdx", "undo_abc.qdx", "Undo_9.qdx", "undo_5.qdx.bak"});
    for (const QString& name : dropped + kept) WriteBytes(undoFiles.Child(name), "stray");
    ASSERT_TRUE(undoFiles.Child(QStringLiteral("undo_8.qdx")).CreateAsFolder());  // a folder is never removed

    qDoc doc(folder, ShownReport());
    EXPECT_EQ(doc.GetUndoMax(), qDoc::kMaxUndoNumber);
    EXPECT_EQ(doc.GetUndoCurrent(), 1);
    EXPECT_TRUE(doc.UndoRedoAvailable());
    Change(doc, 20);
    EXPECT_EQ(doc.GetUndoCurrent(), 2);
    EXPECT_EQ(doc.GetUndoMax(), 2);
    for (const QString& name : dropped) EXPECT_FALSE(undoFiles.Child(name).Exists()) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(undoFiles.Child(name).Exists()) << name.toStdString();
    EXPECT_TRUE(undoFiles.Child(QStringLiteral("undo_8.qdx")).IsDirectory());
    EXPECT_TRUE(ReadBytes(undoFiles.Child(SnapshotName(2))).contains("Step\a20\n"));

    qDoc again(folder, ShownReport());
    EXPECT_EQ(again.GetUndoMax(), 8);  // the folder "undo_8.qdx", which no change removes
}

// Dropping many redo steps does not hold up the change: they are removed in the
// background, and the snapshots written meanwhile under their numbers stay.
TEST_F(SnapshotFiles, ManyRedoStepsAreDroppedInTheBackgroundAndLaterSnapshotsStay) {
    const int last = 1500;
    const FolderItem folder = MakeHistory(last, 10);
    WriteBytes(folder.Child(kUndoFiles).Child(QStringLiteral("notes.txt")), "not a snapshot");
    qDoc doc(folder, ShownReport());
    ASSERT_EQ(doc.GetUndoMax(), last);
    Change(doc, 100);  // snapshot 11; 12 to 1500 are dropped
    Change(doc, 101);  // snapshot 12, written while the old 12 may still be waiting to be removed
    Change(doc, 102);
    FolderItem::WaitForBackgroundDeletions();

    QStringList expected;
    for (int n = 0; n <= 13; ++n) expected.append(SnapshotName(n));
    expected.append(QStringLiteral("notes.txt"));
    QStringList names = Names(doc.undoLocation);
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ReadBytes(doc.undoLocation.Child(SnapshotName(10))), File(10));
    EXPECT_TRUE(ReadBytes(doc.undoLocation.Child(SnapshotName(12))).contains("Step\a101\n"));
    shown::Undo(doc);
    EXPECT_EQ(doc.GetSetting(QStringLiteral("Step")), QStringLiteral("101"));

    // Reopened at once, the history has only what is left.
    qDoc again(folder, ShownReport());
    EXPECT_EQ(again.GetUndoMax(), 13);
}

TEST_F(SnapshotFiles, OpeningAndSavingRemoveTheTemporaryFilesOfSavesACrashCutOff) {
    const FolderItem folder = MakeHistory(0, 0);
    const FolderItem undoFiles = folder.Child(kUndoFiles);
    const FolderItem outside = Root().Child(QStringLiteral("Outside")).Child(QStringLiteral("keep.txt"));
    WriteBytes(outside, "keep");
    const qint64 stale = framework::kStaleTemporarySeconds + 60;
    // What saves a crash cut off left, as the writer named them.
    const QList<FolderItem> removed = {
        testsupport::TemporaryLeftByACrash(folder.Child(QStringLiteral("form.qdx")), stale),
        testsupport::TemporaryLeftByACrash(undoFiles.Child(QStringLiteral("undo_0.qdx")), stale),
        testsupport::TemporaryLeftByACrash(undoFiles.Child(QStringLiteral("undo_17.qdx")), stale)};
    // Another file's, in the folder it does not belong in, and the user's own
    // files that look much the same.
    QList<FolderItem> kept = {testsupport::TemporaryLeftByACrash(folder.Child(QStringLiteral("notes.txt")), stale),
                              testsupport::TemporaryLeftByACrash(undoFiles.Child(QStringLiteral("form.qdx")), stale),
                              testsupport::TemporaryLeftByACrash(folder.Child(QStringLiteral("undo_1.qdx")), stale)};
    for (const FolderItem& file : {folder.Child(QStringLiteral(".form.qdx.old.tmp")),
                                   folder.Child(QStringLiteral(".form.qdx.k3x9a.tmp")),
                                   undoFiles.Child(QStringLiteral(".undo_1.qdx.backup.tmp")),
                                   undoFiles.Child(QStringLiteral(".undo_1.qdx.TMP.tmp"))}) {
        WriteBytes(file, "the user's own");
        Age(file, stale);
        kept.append(file);
    }
    const FolderItem link = folder.Child(framework::TemporaryName(u"form.qdx"));
    ASSERT_EQ(::symlink(QFile::encodeName(outside.Path()).constData(), QFile::encodeName(link.Path()).constData()), 0);
    Age(link, stale);
    const FolderItem fresh = testsupport::TemporaryLeftByACrash(folder.Child(QStringLiteral("form.qdx")), 0);

    qDoc doc(folder, ShownReport());
    EXPECT_TRUE(TakeMessages().isEmpty());
    for (const FolderItem& file : removed) EXPECT_FALSE(file.Exists()) << file.Path().toStdString();
    for (const FolderItem& file : kept) EXPECT_TRUE(file.Exists()) << file.Path().toStdString();
    EXPECT_TRUE(link.IsLink());
    EXPECT_TRUE(fresh.Exists());

    // Saving removes the questionnaire file's own once they are old enough.
    Age(fresh, stale);
    doc.Dirty = true;
    EXPECT_TRUE(shown::Save(doc));
    EXPECT_FALSE(fresh.Exists());
    EXPECT_TRUE(link.IsLink());
    EXPECT_EQ(ReadBytes(outside), "keep");
}

} // namespace
