// One questionnaire with an item of every kind, each made in its editor, saved to
// a folder, opened again from its form.qdx and run to the end: the items come back
// as they were saved, the run shows every item and the data file holds an answer
// for every kind that asks for one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <memory>

#include "ItemEditorFixture.h"
#include "document/ItemKinds.h"
#include "document/MediaUtils.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/MoviePlayer.h"
#include "framework/RadioButton.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/ShownDocument.h"
#include "support/WindowDriver.h"

using dialogtest::Shown;
using framework::FolderItem;
using framework::MovieInfo;
using framework::TestChooser;
using framework::TestMedia;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;
using namespace itemeditortest;
namespace shown = testsupport::shown;
using testsupport::ShownReport;

namespace {

// The program with a new, untitled questionnaire as the editor's New Form makes
// it; the pictures and clips the author chooses lie in a folder "chosen".
class AllItemKinds : public WithChosenMedia<dialogtest::ProgramTest> {
protected:
    void SetUp() override {
        WithChosenMedia::SetUp();
        doc = std::make_unique<qDoc>();
        doc->InsertSection(1, std::make_shared<qSection>(doc.get()));
        framework::TestMessages().ClearRecorded();
    }
    void TearDown() override {
        RuntimeHooks::Reset();
        WithChosenMedia::TearDown();
    }

    // A new item of kind made in its editor under script, appended to the section.
    void Create(int sectionIndex, const QString& kind, std::function<void(WindowDriver&)> script) {
        SCOPED_TRACE(kind.toStdString());
        qSection* s = doc->Sections[sectionIndex].get();
        ScriptWindow(ItemKinds::EditorClass(kind), std::move(script));
        auto item = std::make_shared<qItem>(s);
        ASSERT_TRUE(item->Create(kind));
        s->InsertItem(s->Items.size(), item);
    }

    // Every item's settings in order, "key=value" each, an item's separated by "|"
    // from the next. The blank lines between a stored item's entries read back as
    // the empty key, which is no setting.
    QStringList ItemSettings() const {
        QStringList out;
        for (const auto& s : doc->Sections)
            for (const auto& item : s->Items) {
                const framework::Dictionary& d = *item->GetSettings();
                for (int i = 0; i < d.Count(); ++i)
                    if (!d.Key(i).isEmpty()) out << d.Key(i) + "=" + d.ValueAt(i);
                out << QStringLiteral("|");
            }
        return out;
    }

};

// Checks the page's radio button or check box bound to binding, as a person would click it.
void Answer(wndQuestionnaire& w, const QString& binding) {
    for (framework::Control* c : w.TempControls)
        if ((dynamic_cast<framework::RadioButton*>(c) || dynamic_cast<framework::CheckBox*>(c))
            && RuntimeHooks::GetBinding(*c) == binding) {
            WindowDriver(w).Check(c->Name(), true, c->Index());
            return;
        }
    ADD_FAILURE() << "nothing on the page is bound to " << binding.toStdString();
}

} // namespace

TEST_F(AllItemKinds, EveryKindMadeInItsEditorIsSavedReopenedAndAnsweredInARun) {
    // ---- the first page: a message, a picture, a clip and two kinds of choice ----
    Create(0, QStringLiteral("Text"), [](WindowDriver& d) {
        d.Type("theText", QStringLiteral("Welcome to the reading survey."));
        d.Choose("popMode", QStringLiteral("Bold"));
        d.Push("btnOK");
    });
    TestChooser().QueueOpenFile(PictureFile(QStringLiteral("Shelf Photo.png"), 200, 90, Qt::darkCyan));
    Create(0, QStringLiteral("Picture"), [](WindowDriver& d) {
        d.Push("btnSelect");
        Tick();
        d.Push("btnOK");
    });
    const FolderItem clip = Chosen(QStringLiteral("ball.avi"));
    WriteBytes(clip, "clip");
    TestMedia().DescribeMovie(clip, MovieInfo{160, 120, 2000, true});
    TestMedia().DescribeMovie(doc->location.Child(MediaUtils::kVideos).Child(QStringLiteral("ball.mov")),
                              MovieInfo{160, 120, 2000, true});
    TestChooser().QueueOpenFile(clip);
    Create(0, QStringLiteral("Video"), [](WindowDriver& d) {
        d.Push("btnSelect");
        Tick();
        d.Push("btnOK");
    });
    Create(0, QStringLiteral("Multiple-Choice Question"), FillReadingFormatQuestion);
    Create(0, QStringLiteral("Pick All That Apply Question"), [](WindowDriver& d) {
        d.Type("edtColumnName", QStringLiteral("genre"));
        d.Push("btnAdd");
        d.Push("btnAdd");
        d.EditCell("lstOptions", 0, 2, QStringLiteral("Novels"));
        d.EditCell("lstOptions", 1, 2, QStringLiteral("Poetry"));
        Tick();
        d.Push("btnOK");
    });
    // ---- the second page: a scale, pictures to pick from, a text answer and keys ----
    Create(1, QStringLiteral("Range-Response Question"), [](WindowDriver& d) {
        d.Type("edtColumnName", QStringLiteral("joy")).Type("edtQuestion", QStringLiteral("How much do you enjoy it?"));
        d.Type("edtValueMin", QStringLiteral("1")).Type("edtValueMax", QStringLiteral("5"));
        Tick();
        d.Push("btnOK");
    });
    TestChooser().QueueOpenFile(PictureFile(QStringLiteral("cat.png"), 60, 40, Qt::darkCyan));
    TestChooser().QueueOpenFile(PictureFile(QStringLiteral("dog.png"), 60, 40, Qt::darkCyan));
    Create(1, QStringLiteral("Pick Image Question"), [](WindowDriver& d) {
        d.Type("edtColumnName", QStringLiteral("pet")).Type("edtQuestion", QStringLiteral("Which pet reads along?"));
        d.Push("btnAdd");
        d.Push("btnAdd");
        Tick();
        d.Push("btnOK");
    });
    Create(1, QStringLiteral("Text-Response Question"), [](WindowDriver& d) {
        d.Type("edtColumnName", QStringLiteral("why")).Type("edtQuestion", QStringLiteral("Why do you read?"));
        Tick();
        d.Push("btnOK");
    });
    Create(1, QStringLiteral("Keystroke Response"), [](WindowDriver& d) {
        d.Type("edtColumnName", QStringLiteral("keys"));
        d.Push("btnAdd");
        d.EditCell("lstOptions", 0, 0, QStringLiteral("a"));
        Tick();
        d.Push("btnOK");
    });
    ASSERT_EQ(doc->Sections[0]->Items.size(), 5);
    ASSERT_EQ(doc->Sections[1]->Items.size(), 4);
    ASSERT_TRUE(doc->Dirty);
    ASSERT_TRUE(doc->IsTempFolder());

    // ---- saved: a new questionnaire asks for its folder first ----
    const QStringList made = ItemSettings();
    const FolderItem folder = Root().Child(QStringLiteral("Reading"));
    TestChooser().QueueFolder(folder);
    ASSERT_TRUE(shown::Save(*doc));
    EXPECT_FALSE(doc->Dirty);
    EXPECT_FALSE(doc->IsTempFolder());
    EXPECT_TRUE(folder.Child(QStringLiteral("form.qdx")).Exists());
    EXPECT_EQ(Names(folder.Child(MediaUtils::kImages)), QStringList({"cat.jpg", "dog.jpg", "shelf_photo.jpg"}));
    EXPECT_EQ(Names(folder.Child(MediaUtils::kVideos)), QStringList({"ball.mov"}));

    // ---- reopened from its form.qdx: every item as it was made ----
    doc->Close();
    doc = std::make_unique<qDoc>(folder, ShownReport());
    ASSERT_EQ(doc->Sections.size(), 2);
    EXPECT_EQ(ItemSettings(), made);
    EXPECT_FALSE(doc->Dirty);
    TestMedia().DescribeMovie(folder.Child(MediaUtils::kVideos).Child(QStringLiteral("ball.mov")),
                              MovieInfo{160, 120, 2000, true});

    // ---- run to the end, both pages answered ----
    QStringList firstPage, secondPage;
    ScriptWindow(QStringLiteral("wndQuestionnaire"), [&](WindowDriver& d) {
        auto& w = static_cast<wndQuestionnaire&>(d.Window());
        firstPage = Shown(w);
        Answer(w, QStringLiteral("format=screen"));
        Answer(w, QStringLiteral("genre_2"));
        d.Push("btnForward");

        secondPage = Shown(w);
        Answer(w, QStringLiteral("joy=4"));
        Answer(w, QStringLiteral("pet=2"));
        framework::TestClock().Advance(250000);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(w.focusWidget() != nullptr ? w.focusWidget() : &w, &key);
        int answers = 0;
        for (framework::Control* c : w.TempControls)
            if ((dynamic_cast<framework::TextField*>(c) || dynamic_cast<framework::TextArea*>(c))
                && RuntimeHooks::GetBinding(*c) == QStringLiteral("why")) {
                d.Type(c->Name(), QStringLiteral("To rest"), c->Index());
                ++answers;
            }
        EXPECT_EQ(answers, 1);
        d.Push("btnForward");
    });
    QuestionnaireUtils::TestQuestionnaire(*doc, -1); // the whole questionnaire

    for (const char* thing : {"label Welcome to the reading survey.", "picture 200x90", "movie ball.mov",
                              "label How do you read?", "label Paper", "label Screen", "label Novels", "label Poetry"})
        EXPECT_TRUE(firstPage.contains(QString::fromLatin1(thing))) << thing << " in " << firstPage.join(", ").toStdString();
    for (const char* thing : {"label How much do you enjoy it?", "label Which pet reads along?", "label cat", "label dog",
                              "label Why do you read?"})
        EXPECT_TRUE(secondPage.contains(QString::fromLatin1(thing))) << thing << " in " << secondPage.join(", ").toStdString();

    // The session file's lines, separated by CR: "Columns:", "Choices:" and "Values:".
    const FolderItem data = doc->location.Child(QStringLiteral("Test Data"));
    const QStringList files = Names(data);
    ASSERT_EQ(files.size(), 1);
    const auto [lines, columns, choices, values] = dialogtest::ReadSession(ReadBytes(data.Child(files[0])));
    ASSERT_EQ(columns.size(), values.size());
    const QList<std::pair<QByteArray, QByteArray>> expected = {
        {"format", "screen"}, {"genre_2", "1"}, {"joy", "4"}, {"pet", "2"}, {"why", "To rest"}, {"keys", "a:0.250000;"},
    };
    for (const auto& [column, value] : expected) {
        const qsizetype at = columns.indexOf(column);
        ASSERT_GT(at, 0) << column.toStdString() << " in " << columns.join(' ').toStdString();
        EXPECT_EQ(values.value(at), value) << column.toStdString();
    }
    EXPECT_EQ(TakeMessages(), QStringList());
}
