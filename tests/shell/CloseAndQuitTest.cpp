#include "framework/ChooserSeam.h"
#include "framework/MessageSeam.h"
#include "framework/SystemSeam.h"
#include "framework/TestSeams.h"
#include "shell/ShellFixture.h"

using framework::FolderItem;
using shelltest::ShellTest;

namespace {

enum class Doc { Opened, Untitled };

struct CloseCase {
    const char* name;
    Doc doc;
    bool dirty;
    QString answer;       // to the save-changes question; empty: not asked
    bool cancelSaveAs;    // the untitled document's Save asks for a folder, which is cancelled
    bool staysOpen;
    bool savedToDisk;     // form.qdx holds the changed document
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseQuestion : public ShellTest, public ::testing::WithParamInterface<CloseCase> {};

const QString kChangedTitle = QStringLiteral("Changed Title");

} // namespace

TEST_P(CloseQuestion, UnsavedChangesAreSavedKeptOrDiscardedAsTheAuthorSays) {
    const CloseCase& c = GetParam();
    const FolderItem folder = MakeQuestionnaire(QStringLiteral("Doc"));
    EditorStandIn editor;
    if (c.doc == Doc::Opened) editor.LoadDoc(folder);
    else editor.NewDoc();
    editor.MyDoc->Settings->SetValue(QStringLiteral("WindowTitle"), kChangedTitle);
    editor.MyDoc->Dirty = c.dirty;
    if (!c.answer.isEmpty()) framework::TestMessages().QueueAnswer(c.answer);
    if (c.cancelSaveAs) framework::TestChooser().QueueCancel(framework::ChooserKind::SaveFolder);

    EXPECT_EQ(editor.CancelClose(), c.staysOpen);

    const QList<framework::MessageRequest>& asked = framework::TestMessages().Requests();
    ASSERT_EQ(asked.size(), c.answer.isEmpty() ? 0 : 1);
    if (!asked.isEmpty()) {
        EXPECT_EQ(asked[0].title, "Save Changes?");
        EXPECT_EQ(asked[0].message, "Do you want to save the changes to " + editor.Title() + "?");
        EXPECT_EQ(asked[0].buttons, (QStringList{"Save", "Cancel", "Don't Save"}));
        EXPECT_EQ(asked[0].buttons[asked[0].defaultButton], "Save");
        // Escape, or closing the question, is Cancel: only "Don't Save" discards.
        EXPECT_EQ(asked[0].ClosedAnswer(), "Cancel");
    }
    EXPECT_EQ(ReadBytes(folder.Child(QStringLiteral("form.qdx"))).contains(kChangedTitle.toUtf8()), c.savedToDisk);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, CloseQuestion,
    ::testing::Values(CloseCase{"CleanClosesUnasked", Doc::Opened, false, "", false, false, false},
                      CloseCase{"SaveWritesAndCloses", Doc::Opened, true, "Save", false, false, true},
                      CloseCase{"SaveThatFailsKeepsTheWindow", Doc::Untitled, true, "Save", true, true, false},
                      CloseCase{"CancelKeepsTheWindow", Doc::Opened, true, "Cancel", false, true, false},
                      CloseCase{"DontSaveDiscards", Doc::Opened, true, "Don't Save", false, false, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, QuitAsksEveryEditorAndStopsAtTheFirstThatStaysOpen) {
    const FolderItem a = MakeQuestionnaire(QStringLiteral("A"));
    const FolderItem b = MakeQuestionnaire(QStringLiteral("B"));
    app().OpenDocument(a);
    app().OpenDocument(b);
    for (EditorStandIn* editor : {editors_[0].get(), editors_[1].get()}) editor->MyDoc->Dirty = true;
    TakeLog();

    framework::TestMessages().QueueAnswer(QStringLiteral("Don't Save"));  // B, in front
    framework::TestMessages().QueueAnswer(QStringLiteral("Cancel"));      // A
    EXPECT_FALSE(app().Quit());
    EXPECT_EQ(TakeLog(), QStringList{"close B"});
    EXPECT_EQ(EditorTitles(), QStringList{"A"});
    EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());

    framework::TestMessages().QueueAnswer(QStringLiteral("Don't Save"));
    EXPECT_TRUE(app().Quit());
    EXPECT_EQ(TakeLog(), QStringList{"close A"});
    EXPECT_TRUE(app().EditorWindows().isEmpty());
    EXPECT_EQ(framework::TestSystem().Calls(), QStringList{"Quit"});
    EXPECT_EQ(TakeMessages(), (QStringList{" | Do you want to save the changes to B?", " | Do you want to save the changes to A?",
                                           " | Do you want to save the changes to A?"}));
}

TEST_F(ShellTest, QuitWithoutChangesClosesEverythingUnasked) {
    app().NewDocument();  // the launcher
    app().NewDocument();
    const FolderItem untitled = app().EditorWindows()[0]->DocumentFolder();
    ASSERT_TRUE(untitled.Exists());

    EXPECT_TRUE(app().Quit());

    EXPECT_TRUE(app().EditorWindows().isEmpty());
    EXPECT_FALSE(untitled.Exists());
    EXPECT_EQ(framework::TestSystem().Calls(), QStringList{"Quit"});
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}
