// Saving a document: Save, Save As through the folder chooser, failures that
// keep the document changed, and the file functions beneath them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <iostream>

#include "DocumentFolderFixture.h"
#include "document/FileUtils.h"
#include "document/MediaUtils.h"
#include "support/ShownDocument.h"
#include "support/WriteFailures.h"

namespace shown = testsupport::shown;
using testsupport::ShownReport;

namespace {

using documenttest::DocumentFolderTest;
using framework::FolderItem;
using framework::TestChooser;

// Builds a QString from UTF-8 so literals holding curly quotes or "é" compare equal to the
// messages and text the code produces.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The questionnaire file every document folder holds; folder listings below expect it beside "Undo
// Files".
const QString kForm = QStringLiteral("form.qdx");

using Saving = DocumentFolderTest;

// A new document lives in a temporary folder. Its first Save asks for a place through the folder
// chooser, and a second Save writes in place without asking.
TEST_F(Saving, ANewDocumentAsksForAFolderOnceAndMovesThere) {
    qDoc doc{ShownReport()};
    const FolderItem temporary = doc.location;
    doc.Dirty = true;

    // Cancelled: nothing changes and nothing is said.
    TestChooser().QueueCancel(framework::ChooserKind::SaveFolder);
    // Cancelling makes Save return false while the document stays in its temporary folder, still
    // changed. The one chooser request proposes "Untitled Folder".
    EXPECT_FALSE(shown::Save(doc));
    EXPECT_TRUE(doc.IsTempFolder());
    EXPECT_TRUE(doc.Dirty);
    EXPECT_EQ(doc.location, temporary);
    EXPECT_TRUE(TakeMessages().isEmpty());
    ASSERT_EQ(TestChooser().Requests().size(), 1);
    EXPECT_EQ(TestChooser().Requests()[0].proposedName, Q("Untitled Folder"));

    const FolderItem target = Root().Child(QStringLiteral("Study"));
    TestChooser().QueueFolder(target);
    EXPECT_TRUE(shown::Save(doc));
    EXPECT_TRUE(TakeMessages().isEmpty());
    // The temporary folder is moved rather than copied: afterwards it no longer exists and the
    // document points at the chosen folder.
    EXPECT_FALSE(temporary.Exists());
    EXPECT_EQ(doc.location, target);
    EXPECT_FALSE(doc.IsTempFolder());
    EXPECT_FALSE(doc.Dirty);
    EXPECT_EQ(Names(target), QStringList({kForm, "Undo Files"}));
    // form.qdx holds exactly the UTF-8 of AsString, and the file gets the creator and type codes
    // checked next.
    EXPECT_EQ(ReadBytes(target.Child(kForm)), doc.AsString().toUtf8());
    EXPECT_EQ(target.Child(kForm).MacCreator(), Q("QdX3"));
    EXPECT_EQ(target.Child(kForm).MacType(), Q("Qdr1"));

    // The snapshots came along and later ones follow the document.
    EXPECT_EQ(doc.undoLocation, target.Child(QStringLiteral("Undo Files")));
    // The new snapshot lands as undo_1 beside undo_0 in the moved "Undo Files", so the numbering
    // carried over with the move.
    shown::UndoSave(doc);
    EXPECT_EQ(Names(doc.undoLocation), QStringList({"undo_0.qdx", "undo_1.qdx"}));

    // A second save writes form.qdx and asks nothing.
    doc.Sections[0]->GetSettings()->SetValue(QStringLiteral("SectionName"), QStringLiteral("Renamed"));
    doc.Dirty = true;
    EXPECT_TRUE(shown::Save(doc));
    // Still two chooser requests, the cancelled one and the one that chose: a document that
    // already has a real folder is saved without asking.
    EXPECT_EQ(TestChooser().Requests().size(), 2);
    // The renamed setting shows in the written text as key, "\a", value and newline.
    EXPECT_TRUE(ReadBytes(target.Child(kForm)).contains("SectionName\aRenamed\n"));
    EXPECT_FALSE(doc.Dirty);
    // Unlike a temporary folder, the saved folder outlives Close.
    doc.Close();
    EXPECT_TRUE(target.Exists());
}

TEST_F(Saving, MovesAcrossFileSystems) {
    // Forces the move to behave as if the chosen place lay on another file system. The test
    // expects the same result as a plain move: the temporary folder gone and the snapshots carried
    // over.
    framework::FolderItem::SetForceCrossDeviceMoveForTesting(true);
    qDoc doc{ShownReport()};
    const FolderItem temporary = doc.location;
    TestChooser().QueueFolder(Root().Child(QStringLiteral("Elsewhere")));
    EXPECT_TRUE(shown::SaveAs(doc));
    EXPECT_FALSE(temporary.Exists());
    EXPECT_EQ(Names(doc.location), QStringList({kForm, "Undo Files"}));
    EXPECT_TRUE(doc.undoLocation.Child(QStringLiteral("undo_0.qdx")).Exists());
}

// A folder already at the chosen place is moved to the Trash under its own name before the
// document takes its place. Its contents stay readable there, and no message is shown.
TEST_F(Saving, SaveAsOntoAnExistingFolderTrashesItFirst) {
    const FolderItem target = Root().Child(QStringLiteral("Old"));
    WriteBytes(target.Child(QStringLiteral("notes.txt")), "old notes");
    qDoc doc{ShownReport()};
    TestChooser().QueueFolder(target);
    EXPECT_TRUE(shown::SaveAs(doc));
    EXPECT_EQ(Names(target), QStringList({kForm, "Undo Files"}));
    EXPECT_EQ(ReadBytes(Trash().Child(QStringLiteral("Old")).Child(QStringLiteral("notes.txt"))), "old notes");
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// Save As of a document that already has a folder copies the whole folder, "Images" included, and
// the document carries on in the copy. The original's form bytes and listing stay as they were.
TEST_F(Saving, SaveAsOfASavedDocumentCopiesItAndGoesOnInTheCopy) {
    const FolderItem original = MakeDocumentFolder(QStringLiteral("Original"), Fixture(QStringLiteral("five_records.qdx")));
    WriteBytes(original.Child(QStringLiteral("Images")).Child(QStringLiteral("cat.jpg")), "jpeg");
    qDoc doc(original, ShownReport());
    const QByteArray before = ReadBytes(original.Child(kForm));

    const FolderItem copy = Root().Child(QStringLiteral("Copy"));
    TestChooser().QueueFolder(copy);
    doc.Dirty = true;
    EXPECT_TRUE(shown::SaveAs(doc));
    EXPECT_EQ(doc.location, copy);
    EXPECT_FALSE(doc.Dirty);
    EXPECT_EQ(ReadBytes(original.Child(kForm)), before);
    EXPECT_EQ(Names(original), QStringList({kForm, "Images", "Undo Files"}));
    EXPECT_EQ(Names(copy), QStringList({kForm, "Images", "Undo Files"}));
    EXPECT_EQ(ReadBytes(copy.Child(QStringLiteral("Images")).Child(QStringLiteral("cat.jpg"))), "jpeg");

    // Later saves and snapshots go to the copy only.
    shown::UndoSave(doc);
    // Snapshots taken after Save As go to the copy's "Undo Files" only; the original gets no
    // matching file.
    EXPECT_TRUE(copy.Child(QStringLiteral("Undo Files")).Child(QStringLiteral("undo_3.qdx")).Exists());
    EXPECT_FALSE(original.Child(QStringLiteral("Undo Files")).Child(QStringLiteral("undo_3.qdx")).Exists());
    doc.Sections[0]->GetSettings()->SetValue(QStringLiteral("SectionName"), QStringLiteral("Changed"));
    EXPECT_TRUE(shown::Save(doc));
    EXPECT_TRUE(ReadBytes(copy.Child(kForm)).contains("Changed"));
    // A later Save writes the copy's form; the original's bytes are still those read before Save
    // As.
    EXPECT_EQ(ReadBytes(original.Child(kForm)), before);
    doc.Close();
    EXPECT_TRUE(original.Exists());
    EXPECT_TRUE(copy.Exists());
}

// Save As is refused for the document's own folder, a folder inside it, a path that reaches inside
// through "..", and a folder that holds it. Each refusal gives one message and leaves location and
// Dirty unchanged.
TEST_F(Saving, SaveAsRefusesTheDocumentsOwnFolderAndWhatHoldsIt) {
    const FolderItem folder = MakeDocumentFolder(QStringLiteral("Study"), Fixture(QStringLiteral("five_records.qdx")));
    qDoc doc(folder, ShownReport());
    const QString path = folder.Path();
    const struct {
        FolderItem target;
        QString message;
    } cases[] = {
        {folder, Q("Save As refused. | A questionnaire cannot be saved into its own folder “") + path
                     + Q("”. Choose a place outside it.")},
        {folder.Child(QStringLiteral("Inner")), Q("Save As refused. | A questionnaire cannot be saved into its own "
                                                  "folder “") + path + Q("”. Choose a place outside it.")},
        {FolderItem(path + QStringLiteral("/Images/../Deep")),
         Q("Save As refused. | A questionnaire cannot be saved into its own folder “") + path
             + Q("”. Choose a place outside it.")},
        {Root(), Q("Save As refused. | “") + Root().Path() + Q("” holds the questionnaire's own folder “") + path
                     + Q("” and cannot be replaced by it.")},
    };
    // Dirty is set again for each case so every refusal is checked against a changed document.
    for (const auto& c : cases) {
        doc.Dirty = true;
        TestChooser().QueueFolder(c.target);
        EXPECT_FALSE(shown::SaveAs(doc)) << c.target.Path().toStdString();
        EXPECT_EQ(TakeMessages(), QStringList({c.message}));
        EXPECT_EQ(doc.location, folder);
        EXPECT_TRUE(doc.Dirty);
    }
    // Nothing was written or trashed: each refusal came before anything on disk was touched, so no
    // Trash folder was ever made.
    EXPECT_EQ(Names(folder), QStringList({kForm, "Undo Files"}));
    EXPECT_FALSE(Trash().Exists());

    // Through a link the folder is still its own.
    ASSERT_EQ(::symlink(QFile::encodeName(path).constData(),
                        QFile::encodeName(Root().Child(QStringLiteral("link")).Path()).constData()),
              0);
    // "link/Inner" resolves into the document's folder, so it is refused like the plain path. Only
    // the count of messages is checked here.
    TestChooser().QueueFolder(Root().Child(QStringLiteral("link")).Child(QStringLiteral("Inner")));
    EXPECT_FALSE(shown::SaveAs(doc));
    EXPECT_EQ(TakeMessages().size(), 1);
}

// The document folder has turned into a plain file. Save fails, names the form file it could not
// write with the reason, leaves the blocking file untouched and keeps Dirty set.
TEST_F(Saving, AFailedSaveKeepsTheDocumentChangedAndSaysSo) {
    const FolderItem folder = MakeDocumentFolder(QStringLiteral("Study"), Fixture(QStringLiteral("five_records.qdx")));
    qDoc doc(folder, ShownReport());
    doc.Dirty = true;
    // The document folder has become a plain file.
    QDir(folder.Path()).removeRecursively();
    WriteBytes(folder, "in the way");

    EXPECT_FALSE(shown::Save(doc));
    EXPECT_TRUE(doc.Dirty);
    EXPECT_EQ(TakeMessages(), QStringList({Q("Save Text failed. | Problem saving text to file “") + folder.Child(kForm).Path()
                                           + Q("”: a file is in the place of its folder.")}));
    EXPECT_EQ(ReadBytes(folder), "in the way");

    // Once the way is clear again, Save makes the folder anew.
    folder.Delete();
    // Once the blocking file is deleted, Save creates the folder again and writes form.qdx.
    EXPECT_TRUE(shown::Save(doc));
    EXPECT_FALSE(doc.Dirty);
    EXPECT_TRUE(folder.Child(kForm).Exists());
}

// The disk fills up, a file-size limit is reached or the folder may not be
// written to while the questionnaire is saved or a snapshot is taken (by the
// change itself or, for a large questionnaire, by a thread of its own and
// told with the next step): the author is told which file could not be
// written and why, once, and every file stays as it was.
TEST_F(Saving, AFailedSaveOrSnapshotSaysWhyAndLeavesTheFilesAsTheyWere) {
    // One way a write can happen: form.qdx on Save, a snapshot taken in the change's own step, or
    // a snapshot handed to a thread of its own.
    struct Writer {
        const char* name;
        bool snapshot;    // else form.qdx
        bool background;  // the snapshot written by a thread of its own
    };
    const Writer writers[] = {
        {"form.qdx", false, false},
        {"a snapshot", true, false},
        {"a snapshot written in the background", true, true},
    };
    // Saved so the threshold forced below for the background case can be put back.
    const qsizetype backgroundBytes = qDoc::backgroundSnapshotBytes;
    int places = 0;
    // Every failure kind in kWriteFailures is crossed with each of the three writers, and each
    // pair gets a fresh folder place1, place2, and so on.
    for (const testsupport::WriteFailureCase& failure : testsupport::kWriteFailures) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(testing::Message() << writer.name << ", " << failure.name);
            const FolderItem place = Root().Child(QStringLiteral("place%1").arg(++places));
            testsupport::FailingWrites writes(failure.failure, place.Path());
            // When a failure kind cannot be set up here, the break skips the rest of the writers
            // for that kind only and moves on to the next kind.
            if (!writes.Ready()) {
                std::cout << "[ SKIPPED  ] " << failure.name << ": " << writes.Why() << "\n";
                break;
            }
            const FolderItem folder = place.Child(Q("Study"));
            WriteBytes(folder.Child(kForm), Fixture(QStringLiteral("five_records.qdx")));
            qDoc doc(folder, ShownReport());
            ASSERT_TRUE(doc.undoLocation.IsDirectory());
            const QByteArray form = ReadBytes(folder.Child(kForm));
            const QStringList names = Names(folder);
            const QStringList snapshots = Names(doc.undoLocation);
            doc.Settings->SetValue(QStringLiteral("WindowTitle"), Q("Changed"));
            doc.Dirty = true;

            // The failure is aimed at the folder the chosen writer needs: the snapshot folder for
            // snapshots, the document folder for form.qdx.
            writes.Fail(writer.snapshot ? doc.undoLocation.Path() : folder.Path());
            // Arming can also turn out impossible. Restore comes before Close, so the document
            // closes with writes working again.
            if (!writes.Ready()) {
                std::cout << "[ SKIPPED  ] " << failure.name << ": " << writes.Why() << "\n";
                writes.Restore();
                doc.Close();
                break;
            }
            FolderItem file;
            if (writer.snapshot) {
                // A threshold of zero sends this snapshot to its own thread; the saved threshold
                // is put back at once, so the failed step's later work uses the usual value.
                qDoc::backgroundSnapshotBytes = writer.background ? 0 : backgroundBytes;
                shown::UndoSave(doc);
                qDoc::backgroundSnapshotBytes = backgroundBytes;
                // The snapshot that failed is the one GetUndoCurrent points at after the step, so
                // the expected message names that file.
                file = doc.undoLocation.Child(QStringLiteral("undo_%1.qdx").arg(doc.GetUndoCurrent()));
                // Written, or given up, while the failure lasts.
                doc.WaitForSnapshot();
            } else {
                EXPECT_FALSE(shown::Save(doc));
                EXPECT_TRUE(doc.Dirty);
                file = folder.Child(kForm);
            }
            // Writes are restored only after the failure has had its effect, and before Close, so
            // nothing Close writes can fail.
            writes.Restore();
            // A snapshot written in the background is told with the next step.
            doc.Close(ShownReport());

            // Exactly one message naming the failed file and the failure's reason, even for the
            // background writer, whose failure is reported by Close.
            EXPECT_EQ(TakeMessages(), QStringList({Q("Save Text failed. | Problem saving text to file “") + file.Path()
                                                   + Q("”: ") + Q(failure.reason) + Q(".")}));
            // The form bytes and both folder listings match those taken before the change, so no
            // file was half written and no file was left beside them.
            EXPECT_EQ(ReadBytes(folder.Child(kForm)), form);
            EXPECT_EQ(Names(folder), names);
            EXPECT_EQ(Names(doc.undoLocation), snapshots);
        }
    }
}

// A record that would not read back (an item never given its settings, settings
// that lost a key the reader needs) fails the whole save: the file stays as it
// was, the document stays changed, and the author learns which record it was.
TEST_F(Saving, ARecordThatCannotBeWrittenFailsTheSaveAndKeepsTheFile) {
    const QByteArray original = Fixture(QStringLiteral("five_records.qdx"));
    // The section title as it appears in the message, quoted and with its escape sequences as
    // stored.
    const QString intro = Q("“Intro \\qone\\q”");
    const struct {
        const char* name;
        std::function<void(qDoc&)> spoil;
        QString reason;
    } cases[] = {
        {"an item never filled",
         [](qDoc& d) { d.Sections[0]->Items.append(std::make_shared<qItem>(d.Sections[0].get())); },
         Q("Item 3 of section ") + intro + Q(" cannot be saved: it has no “ItemType” setting.")},
        {"an item that lost its kind", [](qDoc& d) { d.Sections[0]->Items[0]->GetSettings()->Remove(QStringLiteral("ItemType")); },
         Q("Item 1 of section ") + intro + Q(" cannot be saved: it has no “ItemType” setting.")},
        {"an item that lost its flag",
         [](qDoc& d) { d.Sections[0]->Items[0]->GetSettings()->Remove(QStringLiteral("RecordResponse")); },
         Q("Item 1 of section ") + intro + Q(" cannot be saved: it has no “RecordResponse” setting.")},
        {"a recorded item without its column",
         [](qDoc& d) { d.Sections[0]->Items[1]->GetSettings()->Remove(QStringLiteral("ColumnName")); },
         Q("Item 2 of section ") + intro + Q(" cannot be saved: it has no “ColumnName” setting.")},
        {"an item given settings without its kind",
         [](qDoc& d) { EXPECT_ANY_THROW(d.Sections[0]->Items[0]->FromString(QStringLiteral("Text\aHi\n"))); },
         Q("Item 1 of section ") + intro + Q(" cannot be saved: it has no “ItemType” setting.")},
        {"a missing item", [](qDoc& d) { d.Sections[0]->Items.append(nullptr); },
         Q("Item 3 of section ") + intro + Q(" cannot be saved: it is missing.")},
        {"a section that lost its name", [](qDoc& d) { d.Sections[1]->GetSettings()->Remove(QStringLiteral("SectionName")); },
         Q("Section 2 (“End”) cannot be saved: it has no “SectionName” setting.")},
    };
    // Each case gets its own folder, named after the case, built from the same fixture bytes, so
    // one spoilt document cannot affect the next.
    for (const auto& c : cases) {
        const FolderItem folder = MakeDocumentFolder(Q(c.name), original);
        qDoc doc(folder, ShownReport());
        const QStringList before = Names(folder);
        c.spoil(doc);
        doc.Dirty = true;

        EXPECT_FALSE(shown::Save(doc)) << c.name;
        EXPECT_TRUE(doc.Dirty) << c.name;
        EXPECT_EQ(ReadBytes(folder.Child(kForm)), original) << c.name;
        EXPECT_EQ(Names(folder), before) << c.name;  // no file begun beside it either
        // The message wraps the reason between "qDoc.SaveForm." and "The questionnaire was not
        // saved.", one line each.
        EXPECT_EQ(TakeMessages(), QStringList({Q("Exception | qDoc.SaveForm.\n") + c.reason
                                               + Q("\nThe questionnaire was not saved.")}))
            << c.name;
    }
}

// A move to a place under a folder that does not exist fails with one message. The document stays
// in its temporary folder and keeps its "Undo Files".
TEST_F(Saving, AFailedMoveLeavesTheDocumentWhereItWas) {
    qDoc doc{ShownReport()};
    const FolderItem temporary = doc.location;
    // The chosen place lies in a folder that does not exist.
    TestChooser().QueueFolder(Root().Child(QStringLiteral("missing")).Child(QStringLiteral("Study")));
    EXPECT_FALSE(shown::SaveAs(doc));
    EXPECT_EQ(TakeMessages(), QStringList({Q("Save As failed. | The questionnaire could not be moved to “")
                                           + Root().Path() + Q("/missing/Study”.")}));
    EXPECT_EQ(doc.location, temporary);
    EXPECT_TRUE(doc.IsTempFolder());
    EXPECT_TRUE(temporary.Child(QStringLiteral("Undo Files")).Exists());
    doc.Close();
}

// ---- the file functions beneath

using TextFiles = DocumentFolderTest;

// SaveText replaces the whole file, keeps "\r\n" as given and leaves no other file in Root.
TEST_F(TextFiles, SaveTextReplacesAFileWholeAndLoadTextReadsItBack) {
    const FolderItem file = Root().Child(QStringLiteral("t.txt"));
    EXPECT_TRUE(MediaUtils::SaveText(file, Q("first"), ShownReport()));
    EXPECT_TRUE(MediaUtils::SaveText(file, Q("Café\r\n"), ShownReport()));
    EXPECT_EQ(ReadBytes(file), "Caf\xc3\xa9\r\n");
    EXPECT_EQ(Names(Root()), QStringList({"share", "t.txt", "tmp"}));  // nothing left beside it
    EXPECT_EQ(MediaUtils::LoadText(file, MediaUtils::TextEncoding::UTF8), Q("Café\r\n"));
    // The same bytes read as MacRoman give different characters; LoadText does not detect the
    // encoding.
    EXPECT_EQ(MediaUtils::LoadText(file, MediaUtils::TextEncoding::MacRoman), Q("Caf√©\r\n"));
    EXPECT_TRUE(TakeMessages().isEmpty());

    WriteBytes(file, "Caf\x8e \xff");
    EXPECT_EQ(MediaUtils::LoadText(file, MediaUtils::TextEncoding::MacRoman), Q("Café ˇ"));
    // Bytes that are not valid UTF-8 each become U+FFFD instead of making LoadText fail.
    EXPECT_EQ(MediaUtils::LoadText(file, MediaUtils::TextEncoding::UTF8), Q("Caf\uFFFD \uFFFD"));
}

// SaveText reports every failure once with the file's path: a missing parent folder, an empty
// FolderItem (the message stops after "file ") and a folder. LoadText returns an empty string for
// the same cases and reports nothing.
TEST_F(TextFiles, FailuresAreReportedBySaveTextAndSilentInLoadText) {
    const FolderItem missing = Root().Child(QStringLiteral("none")).Child(QStringLiteral("t.txt"));
    EXPECT_FALSE(MediaUtils::SaveText(missing, Q("x"), ShownReport()));
    EXPECT_EQ(TakeMessages(), QStringList({Q("Save Text failed. | Problem saving text to file “") + missing.Path()
                                           + Q("”: the folder is no longer there.")}));
    EXPECT_FALSE(MediaUtils::SaveText(FolderItem(), Q("x"), ShownReport()));
    EXPECT_EQ(TakeMessages(), QStringList({Q("Save Text failed. | Problem saving text to file ")}));
    EXPECT_FALSE(MediaUtils::SaveText(Root(), Q("x"), ShownReport()));  // a folder is no text file
    EXPECT_EQ(TakeMessages().size(), 1);
    EXPECT_TRUE(Root().IsDirectory());

    EXPECT_EQ(MediaUtils::LoadText(missing, MediaUtils::TextEncoding::UTF8), QString());
    EXPECT_EQ(MediaUtils::LoadText(Root(), MediaUtils::TextEncoding::UTF8), QString());
    EXPECT_EQ(MediaUtils::LoadText(FolderItem(), MediaUtils::TextEncoding::MacRoman), QString());
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// KillFolder removes a tree with nested and empty folders. It removes links inside the tree as
// entries, without following them, so the target "keep.txt" survives.
TEST_F(TextFiles, KillFolderDeletesATreeButNeverFollowsLinks) {
    const FolderItem outside = Root().Child(QStringLiteral("Outside"));
    WriteBytes(outside.Child(QStringLiteral("keep.txt")), "keep");
    const FolderItem tree = Root().Child(QStringLiteral("Tree"));
    WriteBytes(tree.Child(QStringLiteral("a.txt")), "a");
    WriteBytes(tree.Child(QStringLiteral("Sub")).Child(QStringLiteral("Deeper")).Child(QStringLiteral("b.txt")), "b");
    QDir(tree.Path()).mkdir(QStringLiteral("Empty"));
    ASSERT_EQ(::symlink(QFile::encodeName(outside.Path()).constData(),
                        QFile::encodeName(tree.Child(QStringLiteral("folder link")).Path()).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(outside.Child(QStringLiteral("keep.txt")).Path()).constData(),
                        QFile::encodeName(tree.Child(QStringLiteral("file link")).Path()).constData()),
              0);

    EXPECT_TRUE(FileUtils::KillFolder(tree));
    EXPECT_FALSE(tree.Exists());
    EXPECT_EQ(ReadBytes(outside.Child(QStringLiteral("keep.txt"))), "keep");

    // A plain file, a link to a folder, a missing item and nil are left alone.
    const FolderItem file = Root().Child(QStringLiteral("plain.txt"));
    WriteBytes(file, "plain");
    const FolderItem link = Root().Child(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(outside.Path()).constData(), QFile::encodeName(link.Path()).constData()), 0);
    // KillFolder returns false and deletes nothing for a plain file, a link to a folder, a missing
    // path or an empty FolderItem.
    EXPECT_FALSE(FileUtils::KillFolder(file));
    EXPECT_FALSE(FileUtils::KillFolder(link));
    EXPECT_FALSE(FileUtils::KillFolder(Root().Child(QStringLiteral("missing"))));
    EXPECT_FALSE(FileUtils::KillFolder(FolderItem()));
    EXPECT_TRUE(file.Exists());
    EXPECT_TRUE(link.Exists());
    EXPECT_EQ(ReadBytes(outside.Child(QStringLiteral("keep.txt"))), "keep");
}

} // namespace
