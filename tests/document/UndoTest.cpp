// Undo and redo through numbered snapshots in "Undo Files".

#include <gtest/gtest.h>

#include <QDir>
#include <QThread>


#include "framework/TextFile.h"

#include "DocumentFolderFixture.h"
#include "support/FileSizeLimit.h"
#include "support/ShownDocument.h"

namespace shown = testsupport::shown;
using testsupport::ShownReport;

namespace {

using documenttest::DocumentFolderTest;
using framework::FolderItem;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

QString SnapshotName(int n) { return QStringLiteral("undo_%1.qdx").arg(n); }

class Undo : public DocumentFolderTest {
protected:
    // A change the test can recognise in the document afterwards.
    static void Change(qDoc& doc, int step) {
        doc.Settings->SetValue(QStringLiteral("Step"), QString::number(step));
        doc.Dirty = true;
        shown::UndoSave(doc);
    }
    static QString Step(const qDoc& doc) { return doc.GetSetting(QStringLiteral("Step")); }

    static QStringList Snapshots(const qDoc& doc) { return Names(doc.undoLocation); }

    // A questionnaire file recording step n and, unless n < 0, UndoCurrent n.
    static QByteArray File(int n, int undoCurrent) {
        QByteArray text = "FORM=encoding\autf8\nStep\a" + QByteArray::number(n) + "\n";
        if (undoCurrent >= -1) text += "\nUndoCurrent\a" + QByteArray::number(undoCurrent) + "\n";
        return text + "\rSECTION=SectionName\aS" + QByteArray::number(n) + "\n\r";
    }

    // A saved document folder with snapshots first..last of the history, and
    // form.qdx recording current (no UndoCurrent setting when current < -1).
    FolderItem MakeHistory(const QString& name, int first, int last, int current) {
        const FolderItem folder = MakeDocumentFolder(name, File(current, current));
        for (int n = first; n <= last; ++n)
            WriteBytes(folder.Child(QStringLiteral("Undo Files")).Child(SnapshotName(n)), File(n, n));
        return folder;
    }
};

TEST_F(Undo, ANewDocumentHasOnlyItsFirstSnapshot) {
    qDoc doc{ShownReport()};
    EXPECT_EQ(Snapshots(doc), QStringList({"undo_0.qdx"}));
    EXPECT_FALSE(doc.UndoAvailable());
    EXPECT_FALSE(doc.UndoRedoAvailable());
    shown::Undo(doc);
    shown::UndoRedo(doc);
    EXPECT_EQ(doc.GetUndoCurrent(), 0);
    EXPECT_FALSE(doc.Dirty);
    doc.Close();
}

TEST_F(Undo, StepsBackAndForthAndAChangeDropsTheRedoSteps) {
    qDoc doc{ShownReport()};
    for (int step = 1; step <= 3; ++step) Change(doc, step);
    EXPECT_EQ(Snapshots(doc), QStringList({"undo_0.qdx", "undo_1.qdx", "undo_2.qdx", "undo_3.qdx"}));
    EXPECT_EQ(doc.GetUndoCurrent(), 3);
    EXPECT_EQ(doc.GetUndoMax(), 3);
    // Every snapshot records its own number.
    EXPECT_TRUE(ReadBytes(doc.undoLocation.Child(SnapshotName(2))).contains("UndoCurrent\a2\n"));

    doc.Dirty = false;
    ASSERT_TRUE(doc.UndoAvailable());
    shown::Undo(doc);
    EXPECT_EQ(doc.GetUndoCurrent(), 2);
    EXPECT_EQ(Step(doc), Q("2"));
    EXPECT_TRUE(doc.Dirty);
    EXPECT_EQ(doc.Sections.size(), 1);
    EXPECT_EQ(doc.Sections[0]->MyDoc, &doc);
    ASSERT_TRUE(doc.UndoRedoAvailable());
    shown::UndoRedo(doc);
    EXPECT_EQ(doc.GetUndoCurrent(), 3);
    EXPECT_EQ(Step(doc), Q("3"));
    EXPECT_FALSE(doc.UndoRedoAvailable());

    const QByteArray zero = ReadBytes(doc.undoLocation.Child(SnapshotName(0)));
    const QByteArray one = ReadBytes(doc.undoLocation.Child(SnapshotName(1)));
    shown::Undo(doc);
    shown::Undo(doc);
    EXPECT_EQ(Step(doc), Q("1"));
    Change(doc, 20);
    EXPECT_EQ(doc.GetUndoCurrent(), 2);
    EXPECT_EQ(doc.GetUndoMax(), 2);
    EXPECT_EQ(Snapshots(doc), QStringList({"undo_0.qdx", "undo_1.qdx", "undo_2.qdx"}));
    EXPECT_TRUE(ReadBytes(doc.undoLocation.Child(SnapshotName(2))).contains("Step\a20\n"));
    EXPECT_EQ(ReadBytes(doc.undoLocation.Child(SnapshotName(0))), zero);
    EXPECT_EQ(ReadBytes(doc.undoLocation.Child(SnapshotName(1))), one);
    EXPECT_FALSE(doc.UndoRedoAvailable());
    // Undo and redo touch nothing but the document: location and history stay.
    EXPECT_TRUE(doc.IsTempFolder());
    doc.Close();
}

TEST_F(Undo, AReopenedHistoryGoesOnWhereItWas) {
    const FolderItem folder = MakeHistory(QStringLiteral("Study"), 0, 12, 9);
    qDoc doc(folder, ShownReport());
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(doc.GetUndoMax(), 12);
    EXPECT_EQ(doc.GetUndoCurrent(), 9);
    EXPECT_FALSE(doc.Dirty);
    EXPECT_TRUE(doc.UndoAvailable());
    EXPECT_TRUE(doc.UndoRedoAvailable());

    shown::Undo(doc);
    EXPECT_EQ(Step(doc), Q("8"));
    shown::UndoRedo(doc);
    shown::UndoRedo(doc);
    EXPECT_EQ(Step(doc), Q("10"));
    EXPECT_EQ(doc.GetUndoCurrent(), 10);
    shown::Undo(doc);

    Change(doc, 100);
    EXPECT_EQ(doc.GetUndoCurrent(), 10);
    EXPECT_EQ(doc.GetUndoMax(), 10);
    EXPECT_TRUE(ReadBytes(doc.undoLocation.Child(SnapshotName(10))).contains("Step\a100\n"));
    EXPECT_FALSE(doc.undoLocation.Child(SnapshotName(11)).Exists());
    EXPECT_FALSE(doc.undoLocation.Child(SnapshotName(12)).Exists());
    EXPECT_EQ(Snapshots(doc).size(), 11);
    // Closing a saved document keeps its history for the next time.
    doc.Close();
    EXPECT_EQ(Names(folder.Child(QStringLiteral("Undo Files"))).size(), 11);
}

TEST_F(Undo, WithoutARecordedNumberTheFirstChangeIsSnapshotZero) {
    qDoc doc(MakeHistory(QStringLiteral("Study"), 0, 4, -2), ShownReport());
    EXPECT_EQ(doc.GetUndoCurrent(), -1);
    EXPECT_FALSE(doc.UndoAvailable());
    // No snapshot holds this file: the ones there are another history's.
    EXPECT_FALSE(doc.UndoRedoAvailable());
    Change(doc, 50);
    EXPECT_EQ(doc.GetUndoCurrent(), 0);
    EXPECT_EQ(Snapshots(doc), QStringList({"undo_0.qdx"}));
}

// Opened, a questionnaire's history goes on from the snapshot at the file's
// recorded place only when that snapshot holds the same questionnaire, however
// its text is laid out, whatever place it records itself and whatever the
// settings that change without a snapshot (the outline's open sections, the
// tab a section's window opens on) say. A file that did not load completely
// is not compared: it keeps its recorded place. Otherwise the
// snapshots are another history's: Undo and Redo reach none of them, none is
// removed by the opening, and the first change begins the history afresh,
// leaving a gap below its snapshot where that other state lay.
TEST_F(Undo, OpeningGoesOnOnlyFromASnapshotThatHoldsTheSavedQuestionnaire) {
    // A questionnaire at place 3: settings, a section and its item.
    const auto text = [](const QByteArray& form, const QByteArray& section, const QByteArray& item) {
        return "FORM=" + form + "\rSECTION=" + section + "\rITEM=" + item + "\r";
    };
    const QByteArray form = "encoding\autf8\nStep\a3\n\nUndoCurrent\a3\n";
    const QByteArray section = "SectionName\aS3\n\nIncludeOrSkip\aInclude\n";
    const QByteArray item = "ItemType\aText\n\nText\ahello\n\nRecordResponse\aFALSE\n";
    const QByteArray saved = text(form, section, item);
    const struct {
        const char* name;
        QByteArray file;      // form.qdx
        QByteArray snapshot;  // snapshot 3; empty: none
        bool goesOn;
        bool damaged = false;  // form.qdx does not load completely
    } cases[] = {
        {"the same text", saved, saved, true},
        {"the same settings written otherwise", saved,
         text("encoding\autf8\nencoding\autf8\n\n\a\n\nUndoCurrent\a3\n\nStep\a3\n",
              "IncludeOrSkip\aInclude\n\n\a\n\nSectionName\aS3\n", "\a\n" + item),
         true},
        {"another place recorded", saved, text("encoding\autf8\nStep\a3\n\nUndoCurrent\a7\n", section, item), true},
        {"the file in MacRoman", text("Step\a3\n\nUndoCurrent\a3\n", section, item), saved, true},
        {"a setting of the questionnaire", saved, text("encoding\autf8\nStep\a30\n\nUndoCurrent\a3\n", section, item),
         false},
        {"a setting of the section", saved, text(form, "SectionName\aS3\n\nIncludeOrSkip\aSkip\n", item), false},
        {"a setting of the item", saved, text(form, section, "ItemType\aText\n\nText\abye\n\nRecordResponse\aFALSE\n"),
         false},
        {"a setting more", saved, text(form, section, item + "\nHidden\aTRUE\n"), false},
        {"a section opened in the outline", text(form, section + "\ndisclosed\aTRUE\n", item),
         text(form, "disclosed\aFALSE\n\n" + section, item), true},
        {"the tab a section's window opens on", text(form, section + "\nCurrentTab\a1\n", item), saved, true},
        {"a section more", saved, saved + "SECTION=SectionName\aT\n\r", false},
        {"a section fewer", saved + "SECTION=SectionName\aT\n\r", saved, false},
        {"the item in another section", saved + "SECTION=SectionName\aT\n\r",
         "FORM=" + form + "\rSECTION=" + section + "\rSECTION=SectionName\aT\n\rITEM=" + item + "\r", false},
        {"a record that cannot be read", saved, saved + "\xff\r", false},
        {"no snapshot there", saved, QByteArray(), false},
        {"a file that did not load completely", saved + "\xff\r",
         text("encoding\autf8\nStep\a30\n\nUndoCurrent\a3\n", section, item), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItem folder = MakeHistory(Q(c.name), 0, 4, 3);
        WriteBytes(folder.Child(QStringLiteral("form.qdx")), c.file);
        const FolderItem undoFiles = folder.Child(QStringLiteral("Undo Files"));
        if (c.snapshot.isEmpty()) ASSERT_TRUE(undoFiles.Child(SnapshotName(3)).Delete());
        else WriteBytes(undoFiles.Child(SnapshotName(3)), c.snapshot);
        const QStringList before = Names(undoFiles);

        qDoc doc(folder, ShownReport());
        EXPECT_EQ(TakeMessages().isEmpty(), !c.damaged);
        EXPECT_EQ(doc.FileDamaged(), c.damaged);
        EXPECT_EQ(doc.GetUndoCurrent(), 3);
        EXPECT_EQ(doc.UndoAvailable(), c.goesOn);
        EXPECT_EQ(doc.UndoRedoAvailable(), c.goesOn);
        EXPECT_EQ(Snapshots(doc), before);
        if (c.goesOn) {
            shown::Undo(doc);
            EXPECT_EQ(Step(doc), Q("2"));
            continue;
        }
        shown::Undo(doc);
        shown::UndoRedo(doc);
        EXPECT_EQ(Step(doc), Q("3"));
        EXPECT_FALSE(doc.Dirty);
        Change(doc, 100);
        EXPECT_EQ(Snapshots(doc), QStringList({"undo_0.qdx", "undo_1.qdx", "undo_2.qdx", "undo_4.qdx"}));
        EXPECT_FALSE(doc.UndoAvailable());
        EXPECT_FALSE(doc.UndoRedoAvailable());
        Change(doc, 101);
        shown::Undo(doc);
        EXPECT_EQ(Step(doc), Q("100"));
        EXPECT_FALSE(doc.UndoAvailable());
    }
}

TEST_F(Undo, OpeningGathersLooseSnapshotsAndMakesTheFolder) {
    const FolderItem bare = MakeDocumentFolder(QStringLiteral("Bare"), File(0, 0));
    qDoc plain(bare, ShownReport());
    EXPECT_EQ(plain.GetUndoMax(), 0);
    EXPECT_TRUE(bare.Child(QStringLiteral("Undo Files")).IsDirectory());

    const FolderItem folder = MakeHistory(QStringLiteral("Loose"), 0, 1, 1);
    WriteBytes(folder.Child(SnapshotName(1)), "loose duplicate");
    WriteBytes(folder.Child(SnapshotName(5)), File(5, 5));
    WriteBytes(folder.Child(QStringLiteral("undo_5.qdx.bak")), "not a snapshot");
    qDoc doc(folder, ShownReport());
    EXPECT_EQ(doc.GetUndoMax(), 5);
    EXPECT_EQ(Names(folder), QStringList({"form.qdx", "Undo Files", "undo_5.qdx.bak"}));
    EXPECT_EQ(Snapshots(doc), QStringList({"undo_0.qdx", "undo_1.qdx", "undo_5.qdx"}));
    EXPECT_EQ(ReadBytes(doc.undoLocation.Child(SnapshotName(1))), File(1, 1));
}

TEST_F(Undo, AQuestionnaireThatDoesNotLoadMakesNoFolderUntilItsFirstChange) {
    const struct {
        const char* name;
        QByteArray form;  // empty with folder: form.qdx is a folder
        bool folder;
        bool loads;
    } cases[] = {
        {"a sound file", File(0, 0), false, true},
        {"a damaged record", "FORM=encoding\autf8\n\rITEM=ItemType\aText\n\r\xff\rSECTION=SectionName\aS\n\r", false,
         false},
        {"an empty file", QByteArray(), false, false},
        {"form.qdx a folder", QByteArray(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItem study = Root().Child(Q(c.name));
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(study.Child(QStringLiteral("form.qdx")).Path()));
        else
            WriteBytes(study.Child(QStringLiteral("form.qdx")), c.form);
        qDoc doc(study, ShownReport());
        EXPECT_EQ(TakeMessages().isEmpty(), c.loads);
        EXPECT_EQ(study.Child(QStringLiteral("Undo Files")).Exists(), c.loads);
        // The first change takes its snapshot, in the folder it makes.
        Change(doc, 1);
        EXPECT_EQ(Names(study.Child(QStringLiteral("Undo Files"))).size(), 1);
    }
}

TEST_F(Undo, AMissingNeighbourMakesTheStepUnavailable) {
    qDoc doc(MakeHistory(QStringLiteral("Study"), 0, 6, 5), ShownReport());
    doc.undoLocation.Child(SnapshotName(4)).Delete();
    EXPECT_FALSE(doc.UndoAvailable());
    shown::Undo(doc);
    EXPECT_EQ(doc.GetUndoCurrent(), 5);
    EXPECT_FALSE(doc.Dirty);
    EXPECT_TRUE(doc.UndoRedoAvailable());
}

TEST_F(Undo, AnAbsurdRecordedNumberCannotOverflow) {
    const FolderItem folder = MakeDocumentFolder(QStringLiteral("Study"),
                                                 "FORM=encoding\autf8\nUndoCurrent\a2147483647\n\r");
    qDoc doc(folder, ShownReport());
    EXPECT_EQ(doc.GetUndoCurrent(), qDoc::kMaxUndoNumber);
    shown::UndoSave(doc);
    EXPECT_EQ(doc.GetUndoCurrent(), qDoc::kMaxUndoNumber + 1);
    EXPECT_TRUE(doc.undoLocation.Child(SnapshotName(qDoc::kMaxUndoNumber + 1)).Exists());
}

TEST_F(Undo, ASnapshotThatCannotBeWrittenIsReportedAndTheHistoryGoesOn) {
    qDoc doc{ShownReport()};
    // Where the snapshot should go there is a folder.
    QDir(doc.undoLocation.Path()).mkdir(SnapshotName(1));
    Change(doc, 1);
    EXPECT_EQ(TakeMessages(), QStringList({Q("Save Text failed. | Problem saving text to file “")
                                           + doc.undoLocation.Child(SnapshotName(1)).Path()
                                           + Q("”: a folder is in its place.")}));
    EXPECT_EQ(doc.GetUndoCurrent(), 1);
    EXPECT_EQ(doc.GetUndoMax(), 1);
    doc.Close();
}

// Snapshots of large questionnaires are written by a thread of their own (here
// every snapshot is, and each is held up before it is put in place): a change
// does not wait for its snapshot, but every undo step reads the history only
// once it is all on disk, and each snapshot is whole when it is read.
class BackgroundSnapshots : public Undo {
protected:
    void SetUp() override {
        Undo::SetUp();
        saved = qDoc::backgroundSnapshotBytes;
        qDoc::backgroundSnapshotBytes = 0;
        // Long enough that a step that did not wait would find the old snapshot.
        framework::SetBackgroundWriteProbeForTesting([](const QString&) { QThread::msleep(50); });
    }
    void TearDown() override {
        framework::WaitForBackgroundWrites();
        framework::SetBackgroundWriteProbeForTesting(nullptr);
        qDoc::backgroundSnapshotBytes = saved;
        Undo::TearDown();
    }
    // A change whose snapshot cannot be written: a file size limit makes the
    // writing thread's write(2) fail, as a full disk would. Returns once the
    // writing thread has given up.
    void ChangeOnAFullDisk(qDoc& doc, int step) {
        doc.WaitForSnapshot();  // the snapshot before is written whole first
        testsupport::FileSizeLimit limit;
        ASSERT_TRUE(limit.Held());
        Change(doc, step);
        EXPECT_EQ(TakeMessages(), QStringList()) << "the change does not wait for its snapshot";
        doc.WaitForSnapshot();
    }
    qsizetype saved = 0;
};

TEST_F(BackgroundSnapshots, AnUndoStepReadsOnlySnapshotsOnDiskWhole) {
    qDoc doc{ShownReport()};
    for (int step = 1; step <= 4; ++step) Change(doc, step);
    shown::Undo(doc);
    shown::Undo(doc);
    EXPECT_EQ(Step(doc), Q("2"));
    // Snapshot 3 is written again, and read by Undo then Redo as written now.
    Change(doc, 30);
    shown::Undo(doc);
    EXPECT_EQ(Step(doc), Q("2"));
    shown::UndoRedo(doc);
    EXPECT_EQ(Step(doc), Q("30"));
    EXPECT_EQ(doc.GetUndoCurrent(), 3);
    EXPECT_FALSE(doc.UndoRedoAvailable());
    // A change, then at once the step back and forth over it.
    Change(doc, 40);
    shown::Undo(doc);
    shown::UndoRedo(doc);
    EXPECT_EQ(Step(doc), Q("40"));
    EXPECT_EQ(Snapshots(doc), QStringList({"undo_0.qdx", "undo_1.qdx", "undo_2.qdx", "undo_3.qdx", "undo_4.qdx"}));
    for (int n = 0; n <= 4; ++n)
        EXPECT_TRUE(ReadBytes(doc.undoLocation.Child(SnapshotName(n))).contains("UndoCurrent\a" + QByteArray::number(n) + "\n"));
    EXPECT_EQ(TakeMessages(), QStringList());
    doc.Close();
    EXPECT_FALSE(doc.location.Exists());
}

TEST_F(BackgroundSnapshots, ASnapshotThatCouldNotBeWrittenIsToldWithTheNextStep) {
    qDoc doc{ShownReport()};
    Change(doc, 1);
    doc.WaitForSnapshot();
    ChangeOnAFullDisk(doc, 2);
    // The history goes on without snapshot 2; the next step tells it, once.
    const QString failed = Q("Save Text failed. | Problem saving text to file “") + doc.undoLocation.Child(SnapshotName(2)).Path()
                           + Q("”: the file would be larger than this system allows.");
    shown::Undo(doc);
    EXPECT_EQ(TakeMessages(), QStringList({failed}));
    EXPECT_EQ(Step(doc), Q("1"));
    EXPECT_FALSE(doc.UndoRedoAvailable());
    Change(doc, 3);
    EXPECT_EQ(TakeMessages(), QStringList());
    doc.WaitForSnapshot();
    EXPECT_EQ(Snapshots(doc), QStringList({"undo_0.qdx", "undo_1.qdx", "undo_2.qdx"}));
    doc.Close();
}

// The last change's snapshot that could not be written is told when the
// document closes, if nothing told it before.
TEST_F(BackgroundSnapshots, ASnapshotThatCouldNotBeWrittenIsToldWhenTheDocumentCloses) {
    qDoc doc{ShownReport()};
    Change(doc, 1);
    ChangeOnAFullDisk(doc, 2);
    doc.Close(ShownReport());
    EXPECT_EQ(TakeMessages(), QStringList({Q("Save Text failed. | Problem saving text to file “")
                                           + doc.undoLocation.Child(SnapshotName(2)).Path()
                                           + Q("”: the file would be larger than this system allows.")}));
}

} // namespace
