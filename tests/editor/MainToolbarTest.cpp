// The editor's toolbar: its items, and the commands its presses and drop-down
// choices reach.

#include <QToolButton>
#include <utility>

#include "document/DocumentFolderFixture.h"
#include "document/StructureFixture.h"
#include "editor/MainToolbar.h"
#include "editor/RunCommands.h"
#include "editor/StructureList.h"
#include "framework/RuntimeException.h"
#include "framework/Window.h"
#include "runtime/RuntimeHooks.h"
#include "support/WindowDriver.h"

namespace {

using framework::ChooserKind;
using framework::TestChooser;
using framework::TestMessages;
using framework::TestModal;

// A toolbar on a host widget, its events handled by commands that only record
// their names.
class MainToolbarTest : public testsupport::SeamTest {
protected:
    // Each command records its name in done, so a test reads back which commands a press reached;
    // AddItem records "item " plus the type it is given, so pressing tbImage yields "item
    // Picture".
    void SetUp() override {
        SeamTest::SetUp();
        host = std::make_unique<QWidget>();
        bar = new MainToolbar(host.get());
        Record(commands.EditSettings, "settings");
        Record(commands.AddSection, "section");
        commands.AddItem = [this](const QString& type) { done.append("item " + type); };
        Record(commands.EditTiming, "timing");
        Record(commands.DeleteSelection, "delete");
        Record(commands.TestSection, "test section");
        Record(commands.TestAll, "test all");
        Record(commands.RunQuestionnaire, "run");
        Record(commands.ViewTestData, "view test data");
        Record(commands.ViewActualData, "view actual data");
        Record(commands.ViewCompletedWebData, "view completed web data");
        Record(commands.ClearTestData, "clear test data");
        // ShiftDown reads the fixture's shift field at each call, so a test can change it between
        // presses and the next press sees the new value.
        commands.ShiftDown = [this] { return shift; };
    }
    // The host and the toolbar built on it go before the base fixture's teardown, the reverse of
    // SetUp's order.
    void TearDown() override {
        host.reset();
        SeamTest::TearDown();
    }

    // The name is captured by value, so the recorded text outlives the argument passed here.
    void Record(std::function<void()>& command, const QString& name) {
        command = [this, name] { done.append(name); };
    }
    // The toolbar shown with the commands connected, as its window opens it.
    void Open() {
        // Until Open is called, presses reach no commands and the drop-down menus are not
        // attached; TheMenusHangFrom... checks that tbRun has no menu before this point.
        commands.ConnectTo(*bar);
        host->show();
    }
    // Hands back what was recorded and leaves the list empty, so each case sees only the commands
    // its own press raised.
    QStringList Take() { return std::exchange(done, {}); }

    std::unique_ptr<QWidget> host;
    MainToolbar* bar = nullptr;
    MainToolbarCommands commands;
    QStringList done;
    bool shift = false;
};

// Checks all 19 items by position: each named member must point at the item at that index, with
// the expected style, caption and help tag.
TEST_F(MainToolbarTest, ItemsStandInTheirOrderEachEnabledWithItsCaptionIconAndHelpTag) {
    struct Row {
        const ToolItem* MainToolbar::*property;
        QString name;
        ToolStyle style;
        QString caption;
        QString helpTag;
    };
    using S = ToolStyle;
    const Row rows[] = {
        {&MainToolbar::tbSettings, "tbSettings", S::PushButton, "Settings", "Global questionnaire settings"},
        {&MainToolbar::ToolItem4, "ToolItem4", S::Separator, "Untitled", ""},
        {&MainToolbar::tbSection, "tbSection", S::PushButton, "New Section", "Add a section to your questionnaire"},
        {&MainToolbar::ToolItem5, "ToolItem5", S::Separator, "Untitled", ""},
        {&MainToolbar::tbText, "tbText", S::PushButton, "Text", "Add a text box to the current section"},
        {&MainToolbar::tbImage, "tbImage", S::PushButton, "Image", "Add an image to the current section"},
        {&MainToolbar::tbVideo, "tbVideo", S::PushButton, "Video/Audio", "Add a video to the current section"},
        {&MainToolbar::ToolItem8, "ToolItem8", S::Separator, "Untitled", ""},
        {&MainToolbar::tbCategorical, "tbCategorical", S::PushButton, "Categorical",
         "Add a multiple choice question to the current question"},
        {&MainToolbar::tbContinuous, "tbContinuous", S::PushButton, "Continuous",
         "Add a range-response question to the current section"},
        {&MainToolbar::tbPickAll, "tbPickAll", S::PushButton, "Pick All That Apply", "Add a pick all that apply question"},
        {&MainToolbar::tbTextResponse, "tbTextResponse", S::PushButton, "Text Response",
         "Add a text response question to the current section"},
        {&MainToolbar::tbPickImage, "tbPickImage", S::PushButton, "Pick Image",
         "Add a pick image question to the current section"},
        {&MainToolbar::ToolItem14, "ToolItem14", S::Separator, "Untitled", ""},
        {&MainToolbar::tbTiming, "tbTiming", S::PushButton, "Timing", ""},
        {&MainToolbar::tbDelete, "tbDelete", S::PushButton, "Delete", "Delete the current selection"},
        {&MainToolbar::ToolItem16, "ToolItem16", S::Separator, "Untitled", ""},
        {&MainToolbar::tbRun, "tbRun", S::ButtonWithDropDown, "Run", "Test or Run the Questionnaire"},
        {&MainToolbar::tbData, "tbData", S::DropDown, "Data", "View Test or Actual Data"},
    };
    // The count must match the table exactly; the last index is 18, so Item(19) below is one past
    // the end.
    ASSERT_EQ(bar->Count(), int(std::size(rows)));
    for (int i = 0; i < bar->Count(); ++i) {
        const Row& r = rows[i];
        const ToolItem& item = bar->Item(i);
        SCOPED_TRACE(r.name.toStdString());
        // Dereferences the member pointer, so for row 0 this compares bar->tbSettings with
        // &bar->Item(0).
        EXPECT_EQ(bar->*r.property, &item);
        EXPECT_EQ(item.Name, r.name);
        EXPECT_EQ(item.Style, r.style);
        EXPECT_EQ(item.Caption, r.caption);
        EXPECT_EQ(item.HelpTag, r.helpTag);
        EXPECT_TRUE(item.Enabled);
        // No menu yet, because this test never calls Open.
        EXPECT_FALSE(item.DropDownMenu);
        const bool separator = r.style == S::Separator;
        // Separators have no icon, and every other item has one.
        EXPECT_EQ(item.Icon.isNull(), separator);
        QToolButton* button = bar->Button(r.name);
        // Separators get no button; ASSERT ends the test here rather than letting a null button be
        // used below.
        ASSERT_EQ(button == nullptr, separator);
        if (separator) continue;
        EXPECT_EQ(button->text(), r.caption);
        EXPECT_EQ(button->toolTip(), r.helpTag);
        EXPECT_TRUE(button->isEnabled());
        // Only tbRun, styled ButtonWithDropDown, has a separate arrow; tbData is a plain DropDown
        // whose own button opens the menu.
        EXPECT_EQ(bar->Arrow(r.name) != nullptr, r.style == S::ButtonWithDropDown);
    }
    EXPECT_THROW(bar->Item(19), framework::OutOfBoundsException);
}

TEST_F(MainToolbarTest, ItsRecordMakesItInAWindowDesignAndItOpensWithTheWindow) {
    framework::WindowDesign design;
    design.kind = framework::WindowKind::Document;
    design.width = 960;
    design.controls = {MainToolbar::Record("tbMain", {0, 0, 960, 64})};
    framework::Window window("wndToolbarHost", design);
    auto* toolbar = window.Get<MainToolbar>("tbMain");
    int opened = 0;
    // Counts how many times the toolbar's Open handler fires; the handler also attaches the
    // drop-down menus, which tbData is checked for below.
    toolbar->Open = [&](MainToolbar& t) {
        ++opened;
        t.AttachDropDownMenus();
    };
    // Show, Hide, then Show again gives opened == 1, so the handler fires on the first show only.
    window.Show();
    window.Hide();
    window.Show();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(toolbar->tbData->DropDownMenu);
    // Every item fits the window's width.
    EXPECT_LE(toolbar->sizeHint().width(), 960);
    window.Close();
}

TEST_F(MainToolbarTest, EachPressRaisesItsCommand) {
    struct Case {
        QString button;
        QString command;
    };
    const Case cases[] = {
        {"tbSettings", "settings"},
        {"tbSection", "section"},
        {"tbText", "item Text"},
        {"tbImage", "item Picture"},
        {"tbVideo", "item Video"},
        {"tbCategorical", "item Multiple-Choice Question"},
        {"tbContinuous", "item Range-Response Question"},
        {"tbPickAll", "item Pick All That Apply Question"},
        {"tbTextResponse", "item Text-Response Question"},
        {"tbPickImage", "item Pick Image Question"},
        {"tbTiming", "timing"},
        {"tbRun", "test all"}, // the button itself tests; only its menu runs for real
    };
    // Connects the commands and shows the host, so each click below reaches its recorded command.
    Open();
    for (const Case& c : cases) {
        bar->Button(c.button)->click();
        // Exactly one command per press; the button name is streamed out so a failure names the
        // case.
        EXPECT_EQ(Take(), QStringList{c.command}) << c.button.toStdString();
    }
    // Data is a drop-down: pressed, it opens its menu.
    TestChooser().QueueCancel(ChooserKind::PopupMenu);
    // The cancel is queued before the click because the popup is answered from the chooser's
    // queue; cancelled, it records nothing.
    bar->Button("tbData")->click();
    EXPECT_EQ(TestChooser().Requests().value(0).title, "Data Menu");
    EXPECT_TRUE(Take().isEmpty());
    // Reported as a press, it shows the test data; a separator's name does nothing.
    commands.Press("tbData");
    // An upper-case name still matches tbRun, so Press compares names without regard to case.
    commands.Press("TBRUN");
    commands.Press("ToolItem4");
    EXPECT_EQ(Take(), QStringList({"view test data", "test all"}));
    // None of these presses shows a message.
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

TEST_F(MainToolbarTest, DeleteAsksFirstUnlessShiftIsDown) {
    struct Case {
        const char* name;
        bool shift;
        QString answer; // "" when nothing is asked
        bool deletes;
    };
    const Case cases[] = {
        {"confirmed", false, "Yes", true},
        {"cancelled", false, "No", false},
        {"shift held", true, "", true},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the click because Delete reads ShiftDown at press time.
        shift = c.shift;
        // An answer is queued only when a question is expected; in the shift case none is queued
        // and none must be asked.
        if (!c.answer.isEmpty()) TestMessages().QueueAnswer(c.answer);
        bar->Button("tbDelete")->click();
        // Answering "No" leaves nothing recorded, so the delete command is not raised.
        EXPECT_EQ(Take(), c.deletes ? QStringList{"delete"} : QStringList());
        const auto& asked = TestMessages().Requests();
        ASSERT_EQ(asked.size(), c.answer.isEmpty() ? 0 : 1);
        if (!asked.isEmpty()) {
            EXPECT_EQ(asked[0].heading, "Delete");
            // The two lines of the message are separated by \r characters, not \n.
            EXPECT_EQ(asked[0].message, QString("Are you sure you want to delete the selection?\r\r"
                                                "(Hold down shift to avoid this dialog in future.)"));
        }
        // Clears the recorded questions so the next case counts from zero.
        TestMessages().ClearRecorded();
    }
}

TEST_F(MainToolbarTest, TheMenusHangFromRunAndDataOnceTheToolbarOpensAndRaiseTheirEntries) {
    EXPECT_FALSE(bar->tbRun->DropDownMenu);
    Open();
    ASSERT_TRUE(bar->tbRun->DropDownMenu && bar->tbData->DropDownMenu);
    EXPECT_EQ(bar->tbRun->DropDownMenu->Caption, "Run Menu");
    EXPECT_EQ(bar->tbRun->DropDownMenu->Entries, QStringList({"Test Section", "Test All", "-", "Run Questionnaire"}));
    EXPECT_EQ(bar->tbData->DropDownMenu->Caption, "Data Menu");
    EXPECT_EQ(bar->tbData->DropDownMenu->Entries,
              QStringList({"View Test Data", "View Actual Data", "View Completed Web Data", "-", "Clear Test Data"}));
    // A copy of the shared pointer is kept so that identity can be compared after the host is
    // hidden and shown again.
    const std::shared_ptr<const ToolMenu> runMenu = bar->tbRun->DropDownMenu;
    host->hide();
    host->show();
    EXPECT_EQ(bar->tbRun->DropDownMenu, runMenu); // built once

    struct Case {
        QString widget; // the arrow of Run, or Data itself
        QString entry;  // "" when the menu is closed without a choice
        QString command;
    };
    const Case cases[] = {
        {"tbRunArrow", "Test Section", "test section"},
        {"tbRunArrow", "Test All", "test all"},
        {"tbRunArrow", "Run Questionnaire", "run"},
        {"tbRunArrow", "", ""},
        {"tbData", "View Test Data", "view test data"},
        {"tbData", "View Actual Data", "view actual data"},
        {"tbData", "View Completed Web Data", "view completed web data"},
        {"tbData", "Clear Test Data", "clear test data"},
        {"tbData", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.widget + " " + c.entry).toStdString());
        // Each case queues its answer before the click: either a choice naming an entry or a
        // cancel.
        if (c.entry.isEmpty())
            TestChooser().QueueCancel(ChooserKind::PopupMenu);
        else
            TestChooser().QueuePopupChoice(c.entry);
        // Run's menu opens from its arrow, since its button tests everything; Data's menu opens
        // from the button itself.
        QToolButton* widget = c.widget == "tbData" ? bar->Button("tbData") : bar->Arrow("tbRun");
        widget->click();
        EXPECT_EQ(Take(), c.command.isEmpty() ? QStringList() : QStringList{c.command});
        // One popup is requested per click, and it lists that menu's entries; the requests are
        // cleared at the end of each case.
        ASSERT_EQ(TestChooser().Requests().size(), 1);
        EXPECT_EQ(TestChooser().Requests()[0].kind, ChooserKind::PopupMenu);
        EXPECT_EQ(TestChooser().Requests()[0].entries,
                  (c.widget == "tbData" ? bar->tbData : bar->tbRun)->DropDownMenu->Entries);
        TestChooser().Clear();
    }
    // A caption means its command whichever menu it comes from, without regard to case.
    commands.Choose("clear TEST data");
    // "Run Menu" is a menu's caption, not an entry, so it raises nothing; only the lower-cased
    // entry recorded a command.
    commands.Choose("Run Menu");
    EXPECT_EQ(Take(), QStringList{"clear test data"});
}

// The toolbar over the run commands of a document in its own folder.
class ToolbarRunTest : public documenttest::DocumentFolderTest {
protected:
    // Undoes hooks such as the data viewer set in the test, so they do not leak into later tests.
    void TearDown() override {
        RuntimeHooks::Reset();
        DocumentFolderTest::TearDown();
    }
};

TEST_F(ToolbarRunTest, RunAndTheMenusReachTheRunCommands) {
    qDoc* doc = new qDoc();
    structuretest::Build(*doc, "P Q");
    // Clears the focus, which the Test Section step relies on for "no row selected".
    doc->FocusItem(-1, -1);
    QWidget host;
    auto* list = new StructureList(&host);
    list->SetDocument(doc);
    list->UpdateList();
    RunCommands run(doc, *list);
    auto* bar = new MainToolbar(&host);
    MainToolbarCommands commands;
    // Routes the toolbar's commands to the real RunCommands over doc and list, instead of
    // recording names.
    commands.Use(run);
    commands.ConnectTo(*bar);
    host.show();

    // Run tests every section; its answers go to "Test Data".
    testsupport::ScriptWindow("wndQuestionnaire", [](testsupport::WindowDriver& d) { d.Push("btnExit"); });
    bar->Button("tbRun")->click();
    EXPECT_EQ(TestModal().Shown(), QStringList{"wndQuestionnaire"});
    // Answers from a test run land in "Test Data", one entry here, and no "Data" folder is made.
    EXPECT_EQ(Names(doc->location.Child("Test Data")).size(), 1);
    EXPECT_FALSE(doc->location.Child("Data").Exists());

    // With no row selected, Test Section says so and runs nothing.
    TestChooser().QueuePopupChoice("Test Section");
    bar->Arrow("tbRun")->click();
    EXPECT_EQ(TakeMessages(), QStringList{"No Section Selected | You need to select a section to test."});

    // The viewer opens on "Test Data".
    QStringList opened;
    // Replaces the viewer so that opening only records the folder's name.
    RuntimeHooks::SetDataViewer([&](const framework::FolderItem& folder, bool) { opened.append(folder.Name()); });
    TestChooser().QueuePopupChoice("View Test Data");
    bar->Button("tbData")->click();
    EXPECT_EQ(opened, QStringList{"Test Data"});

    // Clear Test Data asks nothing.
    TestChooser().QueuePopupChoice("Clear Test Data");
    bar->Button("tbData")->click();
    EXPECT_TRUE(TakeMessages().isEmpty());
    // Clearing empties "Test Data" and shows no new modal window; the one shown is still the
    // earlier run.
    EXPECT_TRUE(Names(doc->location.Child("Test Data")).isEmpty());
    EXPECT_EQ(TestModal().Shown().size(), 1);

    // The list is detached from the document before the document is closed and deleted.
    list->SetDocument(nullptr);
    doc->Close();
    delete doc;
}

} // namespace
