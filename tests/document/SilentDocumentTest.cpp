// The document shows nothing: whatever fails, it notes in the report its caller
// gives it (or throws), and asks its questions through the answerer its caller
// passes in. It works with no message dialog at all, as a tool or a batch job
// uses it.

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <memory>

#include "document/DictionaryUtils.h"
#include "document/DocumentFolderFixture.h"
#include "document/MediaUtils.h"
#include "document/Scrap.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/MessageSeam.h"
#include "framework/Report.h"
#include "framework/RuntimeException.h"
#include "framework/TestSeams.h"

namespace {

using framework::FolderItem;
using framework::Report;
using testsupport::Q;

// A message seam that fails the test on any message or question.
class NoMessages : public framework::MessageSeam {
protected:
    // ADD_FAILURE marks the test failed but lets it run on. Returning the request's ClosedAnswer
    // gives the code under test an answer so that it can go on.
    QString Show(const framework::MessageRequest& request) override {
        ADD_FAILURE() << "the document showed \"" << request.heading.toStdString() << "\" ("
                      << request.message.toStdString() << ")";
        return request.ClosedAnswer();
    }
};

class SilentDocument : public documenttest::DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        // Installed after the base setup, so any message or question the document sends from here
        // on fails the test instead of being shown.
        framework::MessageSeam::Install(std::make_unique<NoMessages>());
    }

    // What report holds, each as "heading | message".
    static QStringList Noted(const Report& report) {
        QStringList out;
        for (const framework::Notice& notice : report.Notices()) out.append(notice.heading + Q(" | ") + notice.message);
        return out;
    }

    // A saved questionnaire with two sections, one of them with an item.
    std::unique_ptr<qDoc> Saved(const QString& name) {
        // Records are split by CR, each a type, "=" and dictionary text: the form's encoding,
        // section A, a Text item recorded in column q, and section B.
        const QByteArray form =
            "FORM=encoding\autf8\n\rSECTION=SectionName\aA\n\rITEM=ItemType\aText\n\nText\aHi\n\n"
            "RecordResponse\aTRUE\n\nColumnName\aq\n\rSECTION=SectionName\aB\n\r";
        Report report;
        // Opening must note nothing, so every note checked in the cases below comes from that
        // case's own operation.
        auto doc = std::make_unique<qDoc>(MakeDocumentFolder(name, form), report);
        EXPECT_TRUE(report.IsEmpty()) << Noted(report).join('\n').toStdString();
        return doc;
    }
};

TEST_F(SilentDocument, FailingOperationsNoteWhatTheyUsedToShowAndShowNothing) {
    // Its third record cannot be read, so opening notes the damage and FileDamaged is set.
    const QByteArray damaged = "FORM=encoding\autf8\n\rITEM=ItemType\aText\n\r\xff\rSECTION=SectionName\aS\n\r";
    struct Case {
        const char* name;
        std::function<void(Report& report)> operation;
        QStringList noted;  // each note begins so
    };
    // Each case uses a folder of its own name, so no case sees files another one left.
    const Case cases[] = {
        {"opening a folder without a questionnaire",
         [&](Report& r) {
             // This folder has no form.qdx, so loading fails and the document has no sections.
             qDoc doc(Root().Child(Q("Empty")), r);
             EXPECT_TRUE(doc.Sections.isEmpty());
         },
         {"Load failed. | qDoc.LoadFromFolder Could not find form.qdx"}},
        {"opening a damaged file",
         [&](Report& r) {
             qDoc doc(MakeDocumentFolder(Q("Damaged"), damaged), r);
             EXPECT_TRUE(doc.FileDamaged());
         },
         {"Damaged questionnaire file. | These parts of “form.qdx” could not be read and were left out:"}},
        {"loading a file that is not there",
         [&](Report& r) { Saved(Q("Study"))->LoadFromFile(Root().Child(Q("nowhere.qdx")), r); },
         {"Load failed. | qDoc.LoadFromFolder Could not find nowhere.qdx"}},
        {"saving where a folder is in the way",
         [&](Report& r) {
             auto doc = Saved(Q("Blocked"));
             const FolderItem form = doc->location.Child(Q("form.qdx"));
             // form.qdx is replaced by a folder of that name, so writing the file fails.
             form.Delete();
             QDir().mkpath(form.Child(Q("inside")).Path());
             doc->Dirty = true;
             EXPECT_FALSE(doc->Save(framework::Answerer(), r));
             // A failed save leaves Dirty set.
             EXPECT_TRUE(doc->Dirty);
         },
         {"Save Text failed. | Problem saving text to file "}},
        {"saving into its own folder",
         [&](Report& r) {
             auto doc = Saved(Q("Own"));
             // SaveAs is handed a folder inside the document's own location, and it refuses it.
             framework::TestChooser().QueueFolder(doc->location.Child(Q("Inner")));
             EXPECT_FALSE(doc->SaveAs(r));
         },
         {"Save As refused. | A questionnaire cannot be saved into its own folder "}},
        {"a snapshot that cannot be written",
         [&](Report& r) {
             auto doc = Saved(Q("History"));
             const qint32 next = doc->GetUndoCurrent() + 1;
             // A folder is made at the name of the next snapshot, so UndoSave cannot write it.
             QDir().mkpath(doc->undoLocation.Child(QStringLiteral("undo_%1.qdx").arg(next)).Child(Q("inside")).Path());
             doc->UndoSave(r);
             EXPECT_EQ(doc->GetUndoCurrent(), next);  // the history goes on
         },
         {"Save Text failed. | Problem saving text to file "}},
        {"an undo step that cannot be read",
         [&](Report& r) {
             auto doc = Saved(Q("Steps"));
             doc->UndoSave(r);
             doc->UndoSave(r);
             // After two snapshots, the one a step behind the current one is replaced by a folder,
             // so Undo's read of it notes a load failure.
             const FolderItem snapshot =
                 doc->undoLocation.Child(QStringLiteral("undo_%1.qdx").arg(doc->GetUndoCurrent() - 1));
             snapshot.Delete();
             QDir().mkpath(snapshot.Path());
             doc->Undo(r);
         },
         {"Load failed. | "}},
        {"pasting nothing",
         [&](Report& r) {
             // The shared scrap is emptied, so there is nothing to paste.
             Scrap::Current().Clear();
             Saved(Q("Paste"))->PasteScrap(0, -1, framework::Answerer(), r);
         },
         {"Paste failed. | Nothing to paste."}},
        {"moving outside the list",
         [&](Report& r) { Saved(Q("Move"))->Move(0, 0, 5, 0, r); },
         {"Exception | qDoc.Move: parameters are out of range."}},
        {"removing a section that is not there",
         [&](Report& r) { Saved(Q("Remove"))->RemoveSection(7, r); },
         {"Cannot Remove Section | qDoc.RemoveSection Cannot delete section 7"}},
        {"duplicating a section that is not there",
         [&](Report& r) { Saved(Q("Duplicate"))->DuplicateSection(-1, framework::Answerer(), r); },
         {"Exception | qDoc.DuplicateSection."}},
        {"copying an item without settings",
         [&](Report& r) {
             auto doc = Saved(Q("Copy"));
             // An item made with only its section has no settings, so Fill's copy of it fails and
             // the scrap stays empty.
             qItem unfilled(doc->Sections[0].get());
             Scrap::Current().Fill({}, {&unfilled}, r);
             EXPECT_TRUE(Scrap::Current().IsEmpty());
         },
         {"Exception | qItem.DeepClone."}},
        {"a media folder without a document",
         [&](Report& r) { EXPECT_TRUE(MediaUtils::MediaFolder(nullptr, MediaUtils::kImages, r).IsNil()); },
         {"Exception | MediaUtils MediaFolder."}},
        {"acquiring a file that is no picture",
         [&](Report& r) {
             auto doc = Saved(Q("Media"));
             const FolderItem notes = Root().Child(Q("notes.png"));
             // A file named like a picture but holding plain text is refused, and AcquireAsset
             // gives a nil folder.
             WriteBytes(notes, "not a picture");
             EXPECT_TRUE(MediaUtils::AcquireAsset(doc.get(), notes, MediaUtils::kImages, QString(), r).IsNil());
         },
         {"Cannot acquire asset: notes.png | MediaUtils AcquireAsset"}},
        {"a template folder that is not there",
         [&](Report& r) { EXPECT_EQ(MediaUtils::LoadTemplate(Q("section.html"), Root().Child(Q("none")), r), ""); },
         {"LoadTemplate failed. | MediaUtils LoadTemplate: folder does not exist. "}},
        {"the text of no dictionary",
         [&](Report& r) { EXPECT_EQ(DictionaryUtils::DictionaryToString(nullptr, r), ""); },
         {"Exception | DictionaryUtils DictionaryToString."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh report. The note count must match before each note is checked to
        // begin with its expected text.
        Report report;
        c.operation(report);
        const QStringList noted = Noted(report);
        ASSERT_EQ(noted.size(), c.noted.size()) << noted.join('\n').toStdString();
        for (qsizetype i = 0; i < noted.size(); ++i)
            EXPECT_TRUE(noted[i].startsWith(c.noted[i])) << noted[i].toStdString();
    }
    // Where no report is asked for, a failure is thrown.
    EXPECT_THROW(DictionaryUtils::DictionaryToString(nullptr), framework::NilObjectException);
}

TEST_F(SilentDocument, QuestionsGoToTheCallersAnswererInTheirOrder) {
    // A damaged file is replaced only when the answerer agrees; without one, never.
    const QByteArray damaged = "FORM=encoding\autf8\n\rITEM=ItemType\aText\n\r\xff\rSECTION=SectionName\aS\n\r";
    Report report;
    qDoc doc(MakeDocumentFolder(Q("Damaged"), damaged), report);
    // Opening notes the damage, and Take empties the report so the checks below see only what
    // saving notes.
    report.Take();
    QStringList asked;
    bool agree = false;
    // Records each question's heading and answers with the current value of agree.
    const framework::Answerer answer = [&](const framework::Question& q) {
        asked.append(q.heading);
        return agree;
    };
    // With an empty Answerer no question is asked and the save is refused. With the answerer
    // refusing, the question is asked once.
    EXPECT_FALSE(doc.Save(framework::Answerer(), report));
    EXPECT_FALSE(doc.Save(answer, report));
    // After both refusals the damaged file is still on disk, byte for byte.
    EXPECT_EQ(ReadBytes(doc.location.Child(Q("form.qdx"))), damaged);
    agree = true;
    EXPECT_TRUE(doc.Save(answer, report));
    EXPECT_EQ(asked, QStringList({"Replace", "Replace"}));
    // The refused saves and the accepted one note nothing.
    EXPECT_TRUE(report.IsEmpty());

    // Each later item of a column name is offered for renaming, and renamed as the answer says.
    auto names = std::make_unique<qDoc>(report);
    // The new document's first section is emptied, so it holds only the three items added below.
    names->Sections[0]->Items.clear();
    for (const char* column : {"q", "q", "q"}) {
        auto item = std::make_shared<qItem>(names->Sections[0].get());
        item->FromDictionary(testsupport::Dict(
            {{"ItemType", "Text"}, {"Text", "x"}, {"RecordResponse", "TRUE"}, {"ColumnName", column}}));
        names->Sections[0]->InsertItem(names->Sections[0]->Items.size(), item);
    }
    QStringList renames;
    int count = 0;
    // The first item keeps q without a question. The answerer declines for the second item and
    // agrees for the third, which becomes "Untitled 1".
    names->MakeColumnNamesUnique(
        [&](const framework::Question& q) {
            renames.append(q.heading + Q(" | ") + q.message);
            return ++count == 2;  // no, then yes
        },
        report);
    EXPECT_EQ(renames, QStringList(2, Q("Rename Column | \"q\" is used more than once as a column name. Would you "
                                        "like to rename this item?")));
    EXPECT_EQ(names->Sections[0]->Items[1]->ColumnName, "q");
    EXPECT_EQ(names->Sections[0]->Items[2]->ColumnName, "Untitled 1");
    EXPECT_TRUE(report.IsEmpty());
    names->Close();
}

} // namespace
