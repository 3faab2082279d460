// The editor window's menus, toolbar and list gestures: which entries of the
// shared menu bar it enables for its document and selection, what each entry,
// tool item and gesture does to this window's questionnaire, and two windows
// keeping their commands apart.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <set>

#include "document/DocumentHooks.h"
#include "document/FakeDialogRunner.h"
#include "document/ItemKinds.h"
#include "document/Scrap.h"
#include "document/StructureFixture.h"
#include "editor/MainToolbar.h"
#include "editor/SelectRows.h"
#include "editor/StructureList.h"
#include "editor/wndOverview.h"
#include "framework/MenuBar.h"
#include "framework/MenuBarView.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "framework/PushButton.h"
#include "framework/TestSeams.h"
#include "framework/TextField.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndDebug.h"
#include "runtime/wndQuestionnaire.h"
#include "shell/SettingsDialogRunner.h"
#include "shell/ShellFixture.h"
#include "support/PermissionBits.h"
#include "support/ShownReport.h"
#include "support/SmallDisk.h"
#include "support/WindowDriver.h"

using framework::FolderItem;
using framework::TestMessages;

namespace {

// An entry of the menu bar: its name, and its index in an item array.
struct Entry {
    QString name;
    int index = -1;
};

class EditorMenusTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        app_->CreateEditorWindow = []() -> std::unique_ptr<QuestionnaireEditor> { return std::make_unique<wndOverview>(); };
        // Every settings dialog and item editor is recorded and cancelled.
        dialogs = std::make_unique<documenttest::FakeDialogRunner>();
        Scrap::Current().Clear();
    }
    void TearDown() override {
        Scrap::Current().Clear();
        dialogs.reset();
        RuntimeHooks::Reset();
        ShellTest::TearDown();
    }

    // A window on a stored questionnaire of that layout (StructureFixture.h).
    wndOverview& Open(const QString& name, const QString& layout) { return OpenIn(Root().Child(name), layout); }
    // The same in folder.
    wndOverview& OpenIn(const FolderItem& folder, const QString& layout) {
        qDoc doc;
        structuretest::Build(doc, layout);
        WriteBytes(folder.Child(QStringLiteral("form.qdx")), doc.AsString().toUtf8());
        doc.Close();
        app().OpenDocument(folder);
        auto& window = *dynamic_cast<wndOverview*>(app().EditorWindows().first());
        window.MyDoc->Dirty = false;
        return window;
    }

    static void Select(wndOverview& window, const QStringList& keys) {
        editortest::SelectRows(*window.lstStructure(), keys);
    }

    static framework::MenuItem& Item(const Entry& e) {
        framework::MenuItem* item = e.index < 0 ? QuandrixApp::MenuBar().FindItem(e.name)
                                                : QuandrixApp::MenuBar().FindItem(e.name, e.index);
        EXPECT_NE(item, nullptr) << e.name.toStdString();
        return *item;
    }
    static bool Choose(wndOverview& window, const Entry& e) {
        return QuandrixApp::MenuBar().Dispatcher().Dispatch(&window, Item(e));
    }
    static QString Key(const Entry& e) { return e.index < 0 ? e.name : e.name + "#" + QString::number(e.index); }

    // The editor's entries (and the ones beside them that it leaves alone) enabled in window.
    static std::set<QString> Enabled(wndOverview& window) {
        QuandrixApp::MenuBar().Dispatcher().UpdateEnabling(&window);
        std::set<QString> on;
        for (const Entry& e : EditorEntries())
            if (Item(e).Enabled()) on.insert(Key(e));
        return on;
    }
    static std::vector<Entry> EditorEntries() {
        std::vector<Entry> entries;
        for (const char* name :
             {"FileSave", "FileSaveAs", "FilePrintQuestionnaire", "FilePrintDataDictionary", "FileCloseWindow", "EditUndo",
              "EditRedo", "ClipCut", "ClipCopy", "ClipPaste", "EditDuplicate", "EditClear", "QuestionnaireAddSection",
              "QuestionnaireAddItem", "QuestionnairePreferences", "QuestionnaireConditions", "QuestionnaireTiming",
              "QuestionnaireCollapse", "QuestionnaireExpand", "QuestionnaireCollapseAll", "QuestionnaireExpandAll",
              "QuestionnaireCheckColumnNames", "QuestionnaireTestSection", "QuestionnaireTestAll",
              "QuestionnaireRunQuestionnaire", "QuestionnaireCreateRuntime", "QuestionnaireViewData", "ViewTestData",
              "ViewActualData", "ViewDataClearTestData"})
            entries.push_back({name});
        for (int i = 0; i < ItemKinds::kCount; ++i) entries.push_back({"AddAnItem", i});
        return entries;
    }

    // Closes window as its close box does; the application then deletes it.
    static void CloseWindow(wndOverview& window) {
        window.MyDoc->Dirty = false;
        window.close();
        QCoreApplication::sendPostedEvents();
    }

    // The dialogs asked for since the last call, by window class.
    QStringList TakeDialogs() {
        QStringList classes;
        for (const auto& call : dialogs->calls) classes.append(call.windowClass);
        dialogs->calls.clear();
        return classes;
    }

    std::unique_ptr<documenttest::FakeDialogRunner> dialogs;
};

// ---- enabling ------------------------------------------------------------------------

TEST_F(EditorMenusTest, EnablingFollowsTheDocumentTheSelectionAndTheClipboard) {
    // Enabled whatever the selection: by the window, or by themselves.
    const std::set<QString> always = {
        "FileSaveAs",      "FilePrintQuestionnaire", "FilePrintDataDictionary", "FileCloseWindow",
        "QuestionnaireAddSection", "QuestionnairePreferences", "QuestionnaireConditions", "QuestionnaireCollapseAll",
        "QuestionnaireExpandAll", "QuestionnaireCheckColumnNames", "QuestionnaireViewData", "ViewTestData",
        "ViewActualData", "ViewDataClearTestData", "AddAnItem#7", "AddAnItem#8"};
    const QStringList withSections = {"QuestionnaireTestAll", "QuestionnaireRunQuestionnaire"};
    const QStringList oneRow = {"QuestionnaireAddItem", "EditDuplicate", "AddAnItem#0", "AddAnItem#1", "AddAnItem#2",
                                "AddAnItem#3", "AddAnItem#4", "AddAnItem#5", "AddAnItem#6"};
    const QStringList anyRows = {"QuestionnaireTiming", "ClipCut", "ClipCopy", "EditClear"};
    const QStringList sectionRow = {"QuestionnaireTestSection", "QuestionnaireExpand", "QuestionnaireCollapse"};

    struct Case {
        const char* name;
        QString layout;
        QStringList selected;
        bool clipboard;
        bool dirty;
        QList<QStringList> more; // enabled besides those always enabled
    };
    const Case cases[] = {
        {"nothing selected", "A*:a B", {}, false, false, {withSections}},
        {"a full clipboard and nothing selected", "A*:a B", {}, true, false, {withSections}},
        {"a section", "A*:a B", {"1"}, false, false, {withSections, oneRow, anyRows, sectionRow}},
        {"a section and a full clipboard", "A*:a B", {"1"}, true, false,
         {withSections, oneRow, anyRows, sectionRow, {"ClipPaste"}}},
        {"an item", "A*:a B", {"0,0"}, false, false, {withSections, oneRow, anyRows}},
        {"several rows", "A*:a B", {"0,0", "1"}, true, false, {withSections, anyRows, {"ClipPaste"}}},
        {"no sections", "", {}, false, false, {}},
        {"unsaved changes", "A", {}, false, true, {withSections, {"FileSave"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wndOverview& window = Open(c.name, c.layout);
        Select(window, c.selected);
        Scrap::Current().Clear();
        if (c.clipboard) Scrap::Current().Fill({window.MyDoc->Sections[0].get()}, {}, testsupport::ShownReport());
        window.MyDoc->Dirty = c.dirty;
        std::set<QString> expected = always;
        for (const QStringList& names : c.more) expected.insert(names.begin(), names.end());
        EXPECT_EQ(Enabled(window), expected);
        CloseWindow(window);
    }
}

TEST_F(EditorMenusTest, UndoAndRedoFollowTheSnapshots) {
    wndOverview& window = Open("Doc", "A*:a B");
    auto undoRedo = [&] {
        const std::set<QString> on = Enabled(window);
        return std::pair(on.count("EditUndo") == 1, on.count("EditRedo") == 1);
    };
    EXPECT_EQ(undoRedo(), std::pair(false, false));

    // A stored questionnaire without a history: its first change writes the
    // first snapshot, the second one can be undone.
    Select(window, {"1"});
    Choose(window, {"EditClear"});
    EXPECT_EQ(undoRedo(), std::pair(false, false));
    Select(window, {"0,0"});
    Choose(window, {"EditClear"});
    EXPECT_EQ(structuretest::Layout(*window.MyDoc), "A*");
    EXPECT_EQ(undoRedo(), std::pair(true, false));

    EXPECT_TRUE(Choose(window, {"EditUndo"}));
    EXPECT_EQ(structuretest::Layout(*window.MyDoc), "A*:a");
    EXPECT_EQ(window.lstStructure()->ListCount(), 2);
    EXPECT_EQ(undoRedo(), std::pair(false, true));

    EXPECT_TRUE(Choose(window, {"EditRedo"}));
    EXPECT_EQ(structuretest::Layout(*window.MyDoc), "A*");
    EXPECT_EQ(window.lstStructure()->ListCount(), 1);
    EXPECT_EQ(undoRedo(), std::pair(true, false));
}

// ---- each entry reaches its command ------------------------------------------------------

TEST_F(EditorMenusTest, EachEntryReachesItsCommand) {
    struct Case {
        Entry entry;
        QStringList selected;
        QString layout;      // afterwards (starting from "A*:a B:b")
        int rows;            // afterwards
        QStringList dialogs; // asked for
        QStringList messages;
        bool clipboard;      // holds something afterwards
    };
    const QString start = "A*:a B:b";
    const QString kRenameB =
        "Rename Column | \"b\" is used more than once as a column name. Would you like to rename this item?";
    const Case cases[] = {
        {{"ClipCopy"}, {"0,0"}, start, 3, {}, {}, true},
        {{"ClipCut"}, {"0,0"}, "A* B:b", 2, {}, {}, true},
        // Clear deletes without asking.
        {{"EditClear"}, {"0"}, "B:b", 1, {}, {}, false},
        // The copy's column is offered a new name (answered "No").
        {{"EditDuplicate"}, {"1"}, "A*:a B:b B:b", 4, {}, {kRenameB}, false},
        {{"QuestionnaireAddSection"}, {}, start, 3, {"wndSection"}, {}, false},
        {{"AddAnItem", 3}, {"1"}, start, 3, {ItemKinds::EditorClass(ItemKinds::All()[3].name)}, {}, false},
        {{"AddAnItem", 8}, {"0,0"}, start, 3, {ItemKinds::EditorClass(ItemKinds::All()[8].name)}, {}, false},
        {{"QuestionnaireConditions"}, {"0,0"}, start, 3, {"wndConditions"}, {}, false},
        {{"QuestionnaireTiming"}, {"0,0"}, start, 3, {"wndTiming"}, {}, false},
        {{"QuestionnaireCollapse"}, {"0"}, "A:a B:b", 2, {}, {}, false},
        {{"QuestionnaireExpand"}, {"1"}, "A*:a B*:b", 4, {}, {}, false},
        {{"QuestionnaireCollapseAll"}, {}, "A:a B:b", 2, {}, {}, false},
        {{"QuestionnaireExpandAll"}, {}, "A*:a B*:b", 4, {}, {}, false},
        {{"QuestionnaireCheckColumnNames"}, {}, start, 3, {}, {}, false},
        {{"ViewTestData"}, {}, start, 3, {}, {"No Data Found | There is no data to view!"}, false},
        {{"ViewActualData"}, {}, start, 3, {}, {"No Data Found | There is no data to view!"}, false},
        {{"QuestionnaireTestSection"}, {}, start, 3, {}, {"No Section Selected | You need to select a section to test."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Key(c.entry).toStdString());
        wndOverview& window = Open(Key(c.entry), start);
        Select(window, c.selected);
        Scrap::Current().Clear();
        TakeMessages();
        if (c.messages.contains(kRenameB)) TestMessages().QueueAnswer("No");

        EXPECT_TRUE(Choose(window, c.entry));

        EXPECT_EQ(structuretest::Layout(*window.MyDoc), c.layout);
        EXPECT_EQ(window.lstStructure()->ListCount(), c.rows);
        EXPECT_EQ(TakeDialogs(), c.dialogs);
        EXPECT_EQ(TakeMessages(), c.messages);
        EXPECT_EQ(!Scrap::Current().IsEmpty(), c.clipboard);
        window.MyDoc->Dirty = false;
        CloseWindow(window);
    }
}

TEST_F(EditorMenusTest, PasteSettingsAndColumnNamesReachTheirCommands) {
    wndOverview& window = Open("Doc", "A*:a B");
    Select(window, {"0,0"});
    Choose(window, {"ClipCopy"});
    Select(window, {"1"});
    TestMessages().QueueAnswer("No"); // keeps the pasted column's name
    Choose(window, {"ClipPaste"});
    EXPECT_EQ(structuretest::Layout(*window.MyDoc), "A*:a B*:a");
    TakeMessages();

    int settingsShown = 0;
    DocumentHooks::SetQuestionnaireSettingsDialog([&](qDoc& doc) {
        EXPECT_EQ(&doc, window.MyDoc.get());
        ++settingsShown;
        return false;
    });
    Choose(window, {"QuestionnairePreferences"});
    EXPECT_EQ(settingsShown, 1);

    // Two columns of one name: the author is offered a new name.
    TestMessages().QueueAnswer("No");
    Choose(window, {"QuestionnaireCheckColumnNames"});
    EXPECT_EQ(TestMessages().Requests().size(), 1);
}

wndQuestionnaire& RunOf(testsupport::WindowDriver& d) { return static_cast<wndQuestionnaire&>(d.Window()); }

TEST_F(EditorMenusTest, RunAndDataEntriesReachTheRunCommands) {
    struct Case {
        const char* entry;
        QString selected;
        bool test;
        int section;
        QString dataFolder;
    };
    const Case cases[] = {
        {"QuestionnaireTestSection", "1", true, 1, "Test Data"},
        {"QuestionnaireTestAll", "1", true, 0, "Test Data"},
        {"QuestionnaireRunQuestionnaire", "", false, 0, "Data"},
    };
    wndOverview& window = Open("Doc", "A*:a B");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Select(window, c.selected.isEmpty() ? QStringList() : QStringList{c.selected});
        bool test = !c.test;
        int section = -1;
        testsupport::ScriptWindow("wndQuestionnaire", [&](testsupport::WindowDriver& d) {
            test = RunOf(d).testMode();
            section = RunOf(d).Run().CurrentSection();
            if (test)
                d.Push("btnExit");
            else
                RunOf(d).Run().Done();
        });
        Choose(window, {c.entry});
        EXPECT_EQ(framework::TestModal().Shown(), QStringList{"wndQuestionnaire"});
        framework::TestModal().Clear();
        EXPECT_EQ(test, c.test);
        EXPECT_EQ(section, c.section);
        EXPECT_TRUE(window.MyDoc->location.Child(c.dataFolder).Exists());
    }

    // The data viewer opens on the window's folders; Clear Test Data asks nothing.
    QStringList viewed;
    RuntimeHooks::SetDataViewer([&](const FolderItem& folder, bool) { viewed.append(folder.Name()); });
    Choose(window, {"ViewTestData"});
    Choose(window, {"ViewActualData"});
    EXPECT_EQ(viewed, (QStringList{"Test Data", "Data"}));
    TakeMessages();
    ASSERT_FALSE(Names(window.MyDoc->location.Child("Test Data")).isEmpty());
    Choose(window, {"ViewDataClearTestData"});
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_TRUE(Names(window.MyDoc->location.Child("Test Data")).isEmpty());
}

// ---- toolbar and gestures ----------------------------------------------------------------------

TEST_F(EditorMenusTest, TheToolbarAndTheListsGesturesReachTheirCommands) {
    wndOverview& window = Open("Doc", "A*:a B");
    MainToolbar& bar = *window.tbMain();
    // The toolbar runs along the top, the list below it.
    EXPECT_EQ(bar.geometry().top(), 0);
    EXPECT_EQ(window.lstStructure()->geometry().top(), wndOverview::kToolbarHeight);
    ASSERT_TRUE(bar.tbRun->DropDownMenu && bar.tbData->DropDownMenu);

    struct Case {
        const char* tool;
        QStringList selected;
        QStringList dialogs;
    };
    const Case cases[] = {
        {"tbSection", {}, {"wndSection"}},
        {"tbText", {"1"}, {ItemKinds::EditorClass("Text")}},
        {"tbPickImage", {"0,0"}, {ItemKinds::EditorClass("Pick Image Question")}},
        {"tbTiming", {"0,0"}, {"wndTiming"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Select(window, c.selected);
        bar.Button(c.tool)->click();
        EXPECT_EQ(TakeDialogs(), c.dialogs);
    }

    // Delete asks first.
    Select(window, {"1"});
    TestMessages().QueueAnswer("Yes");
    bar.Button("tbDelete")->click();
    EXPECT_EQ(TakeMessages().size(), 1);
    EXPECT_EQ(structuretest::Layout(*window.MyDoc), "A*:a");

    // An entry of the Data menu.
    framework::TestChooser().QueuePopupChoice("View Actual Data");
    bar.Button("tbData")->click();
    EXPECT_EQ(TakeMessages(), QStringList{"No Data Found | There is no data to view!"});

    // The list: the edit icon, or Return on the selected row, edits the row;
    // backspace asks the question Delete asks, Shift held skips it.
    StructureList& list = *window.lstStructure();
    const QString itemEditor = ItemKinds::EditorClass(window.MyDoc->Sections[0]->Items[0]->ItemType);
    EXPECT_TRUE(list.CellClick(1, 0, list.columnWidth(0) - 5));
    EXPECT_EQ(TakeDialogs(), QStringList{itemEditor});
    Select(window, {"0,0"});
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(TakeDialogs(), QStringList{itemEditor});
    const QString question =
        "Delete | Are you sure you want to delete the selection?\r\r(Hold down shift to avoid this dialog in future.)";
    TestMessages().QueueAnswer("No");
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(TakeMessages(), QStringList{question});
    EXPECT_EQ(structuretest::Layout(*window.MyDoc), "A*:a");
    TestMessages().QueueAnswer("Yes");
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(TakeMessages(), QStringList{question});
    EXPECT_EQ(structuretest::Layout(*window.MyDoc), "A*");
    Select(window, {"0"});
    QTest::keyClick(&list, Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(structuretest::Layout(*window.MyDoc), "");
    // With nothing selected there is nothing to ask about.
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// ---- two windows ----------------------------------------------------------------------------------

TEST_F(EditorMenusTest, TwoWindowsKeepTheirCommandsApart) {
    wndOverview& first = Open("First", "A*:a B");
    wndOverview& second = Open("Second", "C*:c D");
    Select(first, {"0,0"});
    Select(second, {});

    // The second window's enabling reads its own selection.
    const std::set<QString> on = Enabled(second);
    EXPECT_EQ(on.count("EditClear"), 0u);
    EXPECT_EQ(on.count("ClipCopy"), 0u);
    EXPECT_EQ(Enabled(first).count("EditClear"), 1u);

    // A command chosen in one window acts on its own questionnaire only.
    Choose(first, {"EditClear"});
    Select(second, {"1"});
    Choose(second, {"EditDuplicate"});
    second.tbMain()->Button("tbSection")->click();
    EXPECT_EQ(structuretest::Layout(*first.MyDoc), "A* B");
    EXPECT_EQ(structuretest::Layout(*second.MyDoc), "C*:c D D");
    EXPECT_EQ(dialogs->calls.size(), 1);
    EXPECT_EQ(dialogs->calls[0].doc, second.MyDoc.get());

    // The clipboard is shared: a copy in one enables Paste in the other.
    Select(first, {"0"});
    Choose(first, {"ClipCopy"});
    EXPECT_EQ(Enabled(second).count("ClipPaste"), 1u);

    // A closed window's bindings go with it.
    CloseWindow(first);
    EXPECT_TRUE(Choose(second, {"EditUndo"}));
}

// ---- while a run is shown ---------------------------------------------------------------------

// While a test run is shown nothing starts another run, a test or a new editor:
// the entries are disabled, in the run's own menus and in the editor's, and
// their shortcuts pressed in the run window do nothing. Afterwards they are
// offered again.
TEST_F(EditorMenusTest, WhileATestRunIsShownNothingStartsAnotherRunOrAnEditor) {
    wndOverview& window = Open("Doc", "A*:a B");
    Select(window, {"0"});
    framework::MenuBar& bar = QuandrixApp::MenuBar();
    const QStringList starts = {"FileNew", "FileOpen", "FileRun", "QuestionnaireTestSection", "QuestionnaireTestAll",
                                "QuestionnaireRunQuestionnaire"};
    testsupport::ScriptWindow("wndQuestionnaire", [&](testsupport::WindowDriver& d) {
        wndQuestionnaire& run = RunOf(d);
        EXPECT_TRUE(QuestionnaireUtils::RunInProgress());
        framework::MenuBarView* menus = framework::MenuBarView::Of(&run);
        ASSERT_NE(menus, nullptr);
        // As opening a menu of the run's bar does.
        bar.Dispatcher().UpdateEnabling(&run);
        for (const QString& name : starts) {
            EXPECT_FALSE(bar.FindItem(name)->Enabled()) << name.toStdString();
            EXPECT_FALSE(menus->ActionOf(bar.FindItem(name))->isEnabled()) << name.toStdString();
        }
        for (const char* name : {"FileViewData", "FileQuit", "WindowLauncher"})
            EXPECT_TRUE(bar.FindItem(name)->Enabled()) << name;
        // The editor's own enabling offers no run either.
        const std::set<QString> on = Enabled(window);
        for (const char* name : {"QuestionnaireTestSection", "QuestionnaireTestAll", "QuestionnaireRunQuestionnaire"})
            EXPECT_EQ(on.count(name), 0u) << name;
        // Their shortcuts, pressed in the run window, reach nothing.
        QApplication::setActiveWindow(&run);
        for (const char* keys : {"Ctrl+R", "Ctrl+Shift+R", "Ctrl+T", "Ctrl+N", "Ctrl+O"})
            QTest::keySequence(&run, QKeySequence(QString::fromLatin1(keys)));
        EXPECT_EQ(framework::TestModal().Shown(), QStringList{"wndQuestionnaire"});
        EXPECT_EQ(app().EditorWindows().size(), 1);
        EXPECT_TRUE(run.isVisible());
        d.Push("btnExit");
    });
    Choose(window, {"QuestionnaireTestAll"});
    EXPECT_EQ(framework::TestModal().Shown(), QStringList{"wndQuestionnaire"});
    EXPECT_FALSE(QuestionnaireUtils::RunInProgress());
    bar.Dispatcher().UpdateEnabling(&window);
    for (const QString& name : starts) EXPECT_TRUE(bar.FindItem(name)->Enabled()) << name.toStdString();
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// "Live Data" shows the monitor as a small window of its own beside the test
// run, without the menu bar the run window already carries.
TEST_F(EditorMenusTest, LiveDataShowsAMonitorWithoutMenusBesideTheTestRun) {
    wndOverview& window = Open("Doc", "A*:a B");
    testsupport::ScriptWindow("wndQuestionnaire", [&](testsupport::WindowDriver& d) {
        wndQuestionnaire& run = RunOf(d);
        d.Push("btnColumns");
        ASSERT_TRUE(wndDebug::IsOpen());
        wndDebug& monitor = *wndDebug::Instance();
        EXPECT_TRUE(monitor.isVisible());
        EXPECT_EQ(framework::MenuBarView::Of(&monitor), nullptr);
        EXPECT_TRUE(monitor.findChildren<QMenuBar*>().isEmpty());
        EXPECT_EQ(monitor.Content()->size(), QSize(204, 245));
        EXPECT_NE(framework::MenuBarView::Of(&run), nullptr);
        const wndDebug::Placement placed =
            wndDebug::Beside(run.screen()->availableGeometry(), run.frameGeometry(), monitor.frameGeometry().size());
        EXPECT_EQ(monitor.pos(), placed.monitor);
        EXPECT_EQ(run.pos(), placed.run);
        d.Push("btnExit");
        EXPECT_FALSE(monitor.isVisible());
    });
    Choose(window, {"QuestionnaireTestAll"});
    if (wndDebug::IsOpen()) delete wndDebug::Instance();
}

} // namespace

namespace {

// Ctrl+Q on a run: a participant's run, which shows no menus, and a test run,
// whose menus have it (true: a test run).
class QuitFromARunTest : public EditorMenusTest, public ::testing::WithParamInterface<bool> {};

} // namespace

// The program's way out from a run as the author takes it, Ctrl+Q: the run ends
// with the answer on screen written to its data file, then the editors are asked
// about their changes and the program quits. No other menu shortcut reaches a
// participant's run.
TEST_P(QuitFromARunTest, CtrlQEndsTheRunWithItsAnswersThenAsksTheEditorsAndQuits) {
    const bool test = GetParam();
    wndOverview& window = Open("Doc", "A*:a B");
    qItem& item = *window.MyDoc->Sections[0]->Items[0];
    item.ItemType = QStringLiteral("Text-Response Question");
    item.GetSettings()->SetValue(QStringLiteral("ItemType"), item.ItemType);
    window.MyDoc->Dirty = true;
    const QString layout = structuretest::Layout(*window.MyDoc);
    TakeMessages();
    bool shownAfterKey = true;
    testsupport::ScriptWindow("wndQuestionnaire", [&](testsupport::WindowDriver& d) {
        wndQuestionnaire& run = RunOf(d);
        framework::TextField* field = nullptr;
        for (framework::Control* control : run.TempControls)
            if (auto* f = dynamic_cast<framework::TextField*>(control)) field = f;
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, "typed");
        QApplication::setActiveWindow(&run);
        if (!test) {
            EXPECT_EQ(framework::MenuBarView::Of(&run), nullptr);
            QList<QKeySequence> pressed;
            for (const framework::MenuItem* entry : QuandrixApp::MenuBar().AllItems()) {
                const QKeySequence keys = entry->KeySequence();
                if (keys.isEmpty() || entry->Role() == framework::MenuRole::Quit || pressed.contains(keys)) continue;
                pressed.append(keys);
                QTest::keySequence(&run, keys);
            }
            EXPECT_GE(pressed.size(), 15);
            EXPECT_TRUE(run.isVisible());
            EXPECT_EQ(framework::TestModal().Shown(), QStringList{"wndQuestionnaire"});
            EXPECT_EQ(app().EditorWindows().size(), 1);
            EXPECT_EQ(structuretest::Layout(*window.MyDoc), layout);
            EXPECT_TRUE(TakeMessages().isEmpty());
        }
        QTest::keyClick(&run, Qt::Key_Q, Qt::ControlModifier);
        shownAfterKey = run.isVisible();
    });
    Choose(window, {test ? "QuestionnaireTestAll" : "QuestionnaireRunQuestionnaire"});
    EXPECT_FALSE(shownAfterKey);
    const FolderItem data = window.MyDoc->location.Child(test ? "Test Data" : "Data");
    const QStringList files = Names(data);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(ReadBytes(data.Child(files[0])).contains("typed"));
    // Nothing is asked, and nothing closed, until the run has returned.
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());
    EXPECT_EQ(app().EditorWindows().size(), 1);

    TestMessages().QueueAnswer(QStringLiteral("Don't Save"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !framework::TestSystem().Calls().isEmpty(); }, 10000));
    EXPECT_EQ(framework::TestSystem().Calls(), QStringList{"Quit"});
    EXPECT_EQ(TakeMessages(), QStringList{" | Do you want to save the changes to Doc?"});
    EXPECT_TRUE(app().EditorWindows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Editor, QuitFromARunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TestRun" : "ParticipantsRun");
                         });

namespace {

class EditorHistoryTest : public EditorMenusTest {
protected:
    void TearDown() override {
        qDoc::backgroundSnapshotBytes = savedBackgroundBytes_;
        EditorMenusTest::TearDown();
    }

    // Deletes the section in that row, as Edit > Clear does.
    static void ClearRow(wndOverview& window, int row) {
        Select(window, {QString::number(row)});
        ASSERT_TRUE(Choose(window, {"EditClear"}));
    }
    // Whether Edit > Undo and Edit > Redo are enabled.
    static std::pair<bool, bool> UndoRedo(wndOverview& window) {
        const std::set<QString> on = Enabled(window);
        return std::pair(on.count("EditUndo") == 1, on.count("EditRedo") == 1);
    }
    // Closes window with its changes unsaved, as Don't Save does.
    static void CloseDiscarding(wndOverview& window) {
        TestMessages().QueueAnswer(QStringLiteral("Don't Save"));
        window.close();
        QCoreApplication::sendPostedEvents();
        TestMessages().ClearRecorded();
    }
    wndOverview& Reopen(const FolderItem& folder) {
        EXPECT_TRUE(app().EditorWindows().isEmpty());
        app().OpenDocument(folder);
        return *dynamic_cast<wndOverview*>(app().EditorWindows().first());
    }

    const qsizetype savedBackgroundBytes_ = qDoc::backgroundSnapshotBytes;
};

} // namespace

// The history of changes is the document's snapshots on disk: changes made,
// saved and closed are undone and redone step by step once the questionnaire is
// opened again. (Opening writes no snapshot: a folder stored without its history
// starts its history at its first change.)
TEST_F(EditorHistoryTest, UndoGoesOnAcrossClosingAndReopening) {
    wndOverview& first = Open(QStringLiteral("History"), QStringLiteral("A*:a B:b"));
    const FolderItem folder = first.DocumentFolder();
    // The sections' names after each change.
    auto names = [](qDoc& doc) {
        QStringList out;
        for (const auto& section : doc.Sections) out.append(section->GetSetting(QStringLiteral("SectionName")));
        return out;
    };
    QList<QStringList> states;
    for (const char* key : {"1", "0"}) {
        Select(first, {QString::fromLatin1(key)});
        TestMessages().QueueAnswer(QStringLiteral("No to All")); // keep the copies' column names
        ASSERT_TRUE(Choose(first, {"EditDuplicate"}));
        states.append(names(*first.MyDoc));
    }
    ASSERT_EQ(first.MyDoc->Sections.size(), 4);
    ASSERT_TRUE(Choose(first, {"FileSave"}));
    CloseWindow(first);
    ASSERT_TRUE(app().EditorWindows().isEmpty());

    app().OpenDocument(folder);
    auto& again = *dynamic_cast<wndOverview*>(app().EditorWindows().first());
    EXPECT_EQ(again.MyDoc->Sections.size(), 4);
    QuandrixApp::MenuBar().Dispatcher().UpdateEnabling(&again);
    ASSERT_TRUE(Item({"EditUndo"}).Enabled());
    ASSERT_TRUE(Choose(again, {"EditUndo"}));
    EXPECT_EQ(again.MyDoc->Sections.size(), 3);
    EXPECT_EQ(names(*again.MyDoc), states[0]);
    EXPECT_EQ(again.lstStructure()->ListCount(), 4); // A with its item open, B and its copy closed
    ASSERT_TRUE(Choose(again, {"EditRedo"}));
    EXPECT_EQ(names(*again.MyDoc), states[1]);
    CloseWindow(again);
}

// A change whose snapshot cannot be written (the disk is full) leaves no
// snapshot under its number: with room again, the next change can be undone,
// and Undo then stops at the gap. It never brings back the state that had been
// undone and replaced. Snapshots of large questionnaires, written in the
// background and told at the next step, the same.
TEST_F(EditorHistoryTest, ASnapshotThatCouldNotBeWrittenLeavesAGapNotTheStateItReplaced) {
    // Section A holds 200 items that record nothing: a copy of it makes the
    // questionnaire much larger than the snapshot its number held before.
    QStringList items;
    for (int i = 1; i <= 200; ++i) items.append(QStringLiteral("-text%1").arg(i));
    const QString layout = QStringLiteral("A:") + items.join(QLatin1Char(',')) + QStringLiteral(" B C D E");
    const auto titles = [](const wndOverview& window) {
        QStringList out;
        for (const qSectionPtr& section : window.MyDoc->Sections) out.append(section->Title);
        return out.join(QLatin1Char(' '));
    };
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "written in the background" : "written at once");
        qDoc::backgroundSnapshotBytes = background ? 0 : savedBackgroundBytes_;
        testsupport::SmallDisk disk(Root().Child(background ? QStringLiteral("disk2") : QStringLiteral("disk1")).Path(),
                                    "size=1m,mode=0700");
        if (!disk.Mounted()) GTEST_SKIP() << "no file system of 1 MB: " << disk.Why();
        const FolderItem folder = disk.Folder().Child(QStringLiteral("Study"));
        wndOverview& window = OpenIn(folder, layout);
        ClearRow(window, 4);
        ClearRow(window, 3);
        ASSERT_TRUE(Choose(window, {"EditUndo"}));
        ASSERT_EQ(titles(window), "A B C D");
        ASSERT_TRUE(TakeMessages().isEmpty());

        ASSERT_TRUE(disk.Fill());
        Select(window, {"0"});
        ASSERT_TRUE(Choose(window, {"EditDuplicate"}));
        ASSERT_EQ(titles(window), "A A B C D");
        // The disk stays full until the snapshot has been tried.
        window.MyDoc->WaitForSnapshot();
        const QString failed = QStringLiteral("Save Text failed. | Problem saving text to file “%1”: the disk is full.")
                                   .arg(folder.Child(QStringLiteral("Undo Files")).Child(QStringLiteral("undo_2.qdx")).Path());
        EXPECT_EQ(TakeMessages(), background ? QStringList() : QStringList{failed});
        disk.Free();
        ClearRow(window, 4);
        EXPECT_EQ(TakeMessages(), background ? QStringList{failed} : QStringList());
        EXPECT_EQ(titles(window), "A A B C");

        EXPECT_EQ(UndoRedo(window), std::pair(false, false));
        Choose(window, {"EditUndo"});
        EXPECT_EQ(titles(window), "A A B C");
        // The history goes on from there.
        ClearRow(window, 0);
        ASSERT_TRUE(Choose(window, {"EditUndo"}));
        EXPECT_EQ(titles(window), "A A B C");
        EXPECT_EQ(UndoRedo(window), std::pair(false, true));
        EXPECT_TRUE(TakeMessages().isEmpty());
        CloseWindow(window);
    }
}

// Changes made after a save and closed unsaved renumber the snapshots. Opened
// again, the questionnaire is the one saved, and neither Undo nor Redo reaches
// a discarded change, whether the snapshot at the saved file's place was
// dropped (one change discarded) or written anew (two). The history begins
// afresh with the next change: that change cannot be undone, the ones after it
// can, back to the first. Saved after an undo step (the file written from the
// snapshot as that step read it, not byte for byte as it lies on disk) and
// opened again, that history goes on.
TEST_F(EditorHistoryTest, ChangesClosedUnsavedAreOutOfReachWhenTheQuestionnaireIsOpenedAgain) {
    for (const int discarded : {1, 2}) {
        SCOPED_TRACE(discarded);
        wndOverview& window = Open(QStringLiteral("Study %1").arg(discarded), QStringLiteral("A B C D E F"));
        const FolderItem folder = window.DocumentFolder();
        for (const int row : {5, 4, 3}) ClearRow(window, row);
        ASSERT_TRUE(Choose(window, {"FileSave"}));
        ASSERT_TRUE(Choose(window, {"EditUndo"}));
        ASSERT_TRUE(Choose(window, {"EditUndo"}));
        ASSERT_EQ(structuretest::Layout(*window.MyDoc), "A B C D E");
        for (int i = 0; i < discarded; ++i) ClearRow(window, 0);
        CloseDiscarding(window);

        wndOverview& again = Reopen(folder);
        EXPECT_EQ(structuretest::Layout(*again.MyDoc), "A B C");
        EXPECT_EQ(UndoRedo(again), std::pair(false, false));
        Choose(again, {"EditUndo"});
        Choose(again, {"EditRedo"});
        EXPECT_EQ(structuretest::Layout(*again.MyDoc), "A B C");
        EXPECT_FALSE(again.MyDoc->Dirty);

        ClearRow(again, 2);
        EXPECT_EQ(UndoRedo(again), std::pair(false, false));
        dialogs->Save({{"SectionName", "N"}});
        Select(again, {"0"});
        ASSERT_TRUE(Choose(again, {"QuestionnaireAddSection"}));
        dialogs->Cancel();
        EXPECT_EQ(UndoRedo(again), std::pair(true, false));
        ClearRow(again, 0);
        ASSERT_EQ(structuretest::Layout(*again.MyDoc), "N B");
        ASSERT_TRUE(Choose(again, {"EditUndo"}));
        ASSERT_TRUE(Choose(again, {"EditUndo"}));
        EXPECT_EQ(structuretest::Layout(*again.MyDoc), "A B");
        EXPECT_EQ(UndoRedo(again), std::pair(false, true));
        Choose(again, {"EditUndo"});
        EXPECT_EQ(structuretest::Layout(*again.MyDoc), "A B");
        ASSERT_TRUE(Choose(again, {"EditRedo"}));
        ASSERT_EQ(structuretest::Layout(*again.MyDoc), "A N B");

        ASSERT_TRUE(Choose(again, {"FileSave"}));
        ASSERT_NE(ReadBytes(folder.Child(QStringLiteral("form.qdx"))),
                  ReadBytes(folder.Child(QStringLiteral("Undo Files")).Child(QStringLiteral("undo_5.qdx"))));
        CloseWindow(again);
        wndOverview& third = Reopen(folder);
        EXPECT_EQ(structuretest::Layout(*third.MyDoc), "A N B");
        EXPECT_EQ(UndoRedo(third), std::pair(true, true));
        ASSERT_TRUE(Choose(third, {"EditUndo"}));
        EXPECT_EQ(structuretest::Layout(*third.MyDoc), "A B");
        ASSERT_TRUE(Choose(third, {"EditRedo"}));
        ASSERT_TRUE(Choose(third, {"EditRedo"}));
        EXPECT_EQ(structuretest::Layout(*third.MyDoc), "N B");
        CloseWindow(third);
    }
}

// Where "Undo Files" cannot be written, a change's snapshot fails and the file
// its number held before (a state undone and replaced) cannot be removed
// either. Undo and Redo pass over that file for the rest of the session, also
// once the questionnaire is saved, closed and opened again; once the folder can
// be written again, the next change removes it. Snapshots of large
// questionnaires, written in the background, the same.
TEST_F(EditorHistoryTest, ASnapshotThatCouldNotReplaceTheOldFileNeverBringsItBack) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "written in the background" : "written at once");
        qDoc::backgroundSnapshotBytes = background ? 0 : savedBackgroundBytes_;
        wndOverview& window =
            Open(background ? QStringLiteral("Study 2") : QStringLiteral("Study 1"), QStringLiteral("A B C D E"));
        const FolderItem folder = window.DocumentFolder();
        const FolderItem undoFiles = folder.Child(QStringLiteral("Undo Files"));
        for (const int row : {4, 3, 2}) ClearRow(window, row);  // snapshots 1 to 3: A B C D, A B C, A B
        ASSERT_TRUE(Choose(window, {"EditUndo"}));
        ASSERT_TRUE(Choose(window, {"EditUndo"}));
        ASSERT_EQ(structuretest::Layout(*window.MyDoc), "A B C D");

        // Root too is held to the folder's permission bits.
        testsupport::PermissionBits heldToPermissions;
        const auto writable = [&](bool on) {
            QFile::setPermissions(undoFiles.Path(),
                                  QFile::ReadOwner | QFile::ExeOwner | (on ? QFile::WriteOwner : QFile::Permissions()));
        };
        writable(false);
        if (testsupport::PermissionBits::CanCreateIn(undoFiles.Path())) {
            writable(true);
            GTEST_SKIP() << "this user may write anyway";
        }
        const auto failed = [&](int n) {
            return QStringLiteral("Save Text failed. | Problem saving text to file “%1”: this user may not write there.")
                .arg(undoFiles.Child(QStringLiteral("undo_%1.qdx").arg(n)).Path());
        };
        ClearRow(window, 0);
        EXPECT_EQ(TakeMessages(), QStringList{failed(2)});
        ASSERT_TRUE(undoFiles.Child(QStringLiteral("undo_2.qdx")).Exists()) << "the old snapshot 2 could go";
        ASSERT_TRUE(Choose(window, {"EditUndo"}));
        EXPECT_EQ(structuretest::Layout(*window.MyDoc), "A B C D");
        EXPECT_EQ(UndoRedo(window), std::pair(false, false));
        Choose(window, {"EditRedo"});
        EXPECT_EQ(structuretest::Layout(*window.MyDoc), "A B C D");

        ASSERT_TRUE(Choose(window, {"FileSave"}));
        CloseWindow(window);
        wndOverview& again = Reopen(folder);
        EXPECT_EQ(structuretest::Layout(*again.MyDoc), "A B C D");
        EXPECT_EQ(UndoRedo(again), std::pair(false, false));
        Choose(again, {"EditRedo"});
        EXPECT_EQ(structuretest::Layout(*again.MyDoc), "A B C D");
        // Two changes whose snapshots fail: Undo does not step back to the old
        // snapshot 2 from the place of the old snapshot 3.
        ClearRow(again, 0);
        ClearRow(again, 0);
        EXPECT_EQ(TakeMessages(), QStringList({failed(2), failed(3)}));
        EXPECT_EQ(structuretest::Layout(*again.MyDoc), "C D");
        EXPECT_EQ(UndoRedo(again), std::pair(false, false));
        Choose(again, {"EditUndo"});
        EXPECT_EQ(structuretest::Layout(*again.MyDoc), "C D");

        heldToPermissions.Lift();
        writable(true);
        ClearRow(again, 0);
        again.MyDoc->WaitForSnapshot();
        EXPECT_TRUE(TakeMessages().isEmpty());
        EXPECT_EQ(Names(undoFiles), QStringList({"undo_1.qdx", "undo_4.qdx"}));
        EXPECT_EQ(UndoRedo(again), std::pair(false, false));
        CloseWindow(again);
    }
}

namespace {

class EditorViewStateTest : public EditorHistoryTest {
protected:
    // A window on a stored questionnaire of that layout whose history holds
    // it as its first snapshot, as a new questionnaire saved has.
    wndOverview& OpenWithHistory(const QString& name, const QString& layout) {
        const FolderItem folder = Root().Child(name);
        qDoc doc;
        structuretest::Build(doc, layout);
        const QByteArray text = doc.AsUtf8();
        doc.Close();
        WriteBytes(folder.Child(QStringLiteral("form.qdx")), text);
        WriteBytes(folder.Child(QStringLiteral("Undo Files")).Child(QStringLiteral("undo_0.qdx")), text);
        return Reopen(folder);
    }
    // The layout without the outline's open sections.
    static QString Content(const wndOverview& window) {
        return structuretest::Layout(*window.MyDoc).remove(QLatin1Char('*'));
    }
    // Chooses an entry of window's own menu bar, its menus brought up to date
    // as opening them does.
    static void FromTheMenu(wndOverview& window, const char* name) {
        framework::MenuBar& bar = QuandrixApp::MenuBar();
        bar.Dispatcher().UpdateEnabling(&window);
        framework::MenuBarView* view = framework::MenuBarView::Of(&window);
        ASSERT_NE(view, nullptr);
        QAction* action = view->ActionOf(bar.FindItem(QString::fromLatin1(name)));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
};

} // namespace

// Opening sections in the outline, or a section's settings window on one of
// its tabs and cancelling it, changes what the file stores without changing
// the questionnaire: no snapshot is taken. Saved and opened again, the
// questionnaire goes on with its history all the same: Undo steps back through
// the changes made before, and a change after opening keeps the saved state's
// snapshot.
TEST_F(EditorViewStateTest, WhatOnlyTheViewChangedLeavesTheHistoryWhole) {
    // The real settings windows, worked as the author works them.
    dialogs.reset();
    InstallSettingsDialogRunner();
    struct Way {
        const char* name;
        std::function<void(wndOverview&)> take;
    };
    const Way ways[] = {
        {"the mouse on a section's triangle",
         [](wndOverview& window) {
             StructureList& list = *window.lstStructure();
             const QRect row = list.visualRect(list.model()->index(0, 0));
             QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                               QPoint(row.left() - list.indentation() / 2, row.center().y()));
         }},
        {"the right arrow key on a section's row",
         [](wndOverview& window) {
             testsupport::ClickCell(window.lstStructure(), 1, 1);
             QTest::keyClick(window.lstStructure(), Qt::Key_Right);
         }},
        {"Questionnaire > Expand All", [](wndOverview& window) { FromTheMenu(window, "QuestionnaireExpandAll"); }},
        {"Questionnaire > Conditions, cancelled",
         [](wndOverview& window) {
             testsupport::ClickCell(window.lstStructure(), 0, 1);
             testsupport::ScriptWindow("wndSection", [](testsupport::WindowDriver& d) { d.Push("btnDiscard"); });
             FromTheMenu(window, "QuestionnaireConditions");
         }},
        {"the toolbar's Timing, closed by its close box",
         [](wndOverview& window) {
             testsupport::ClickCell(window.lstStructure(), 1, 1);
             testsupport::ScriptWindow("wndSection", [](testsupport::WindowDriver& d) { d.CloseBox(); });
             window.tbMain()->Button("tbTiming")->click();
         }},
    };
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        wndOverview& window = OpenWithHistory(QStringLiteral("Study %1").arg(++n), QStringLiteral("A:a B:b C D"));
        const FolderItem folder = window.DocumentFolder();
        ClearRow(window, 3);
        ClearRow(window, 2);
        ASSERT_EQ(structuretest::Layout(*window.MyDoc), "A:a B:b");
        const qint32 place = window.MyDoc->GetUndoCurrent();
        const QByteArray before = window.MyDoc->AsUtf8();

        way.take(window);
        EXPECT_TRUE(framework::TestModal().PendingScripts().isEmpty());
        EXPECT_NE(window.MyDoc->AsUtf8(), before) << "the way stores nothing";
        EXPECT_EQ(Content(window), "A:a B:b");
        EXPECT_EQ(window.MyDoc->GetUndoCurrent(), place) << "the way took a snapshot";
        ASSERT_TRUE(Choose(window, {"FileSave"}));
        CloseWindow(window);

        wndOverview& again = Reopen(folder);
        EXPECT_EQ(Content(again), "A:a B:b");
        EXPECT_EQ(UndoRedo(again), std::pair(true, false));
        ClearRow(again, 1);
        ASSERT_EQ(Content(again), "A:a");
        for (const char* back : {"A:a B:b", "A:a B:b C", "A:a B:b C D"}) {
            ASSERT_TRUE(Choose(again, {"EditUndo"}));
            EXPECT_EQ(Content(again), back);
        }
        EXPECT_EQ(UndoRedo(again), std::pair(false, true));
        EXPECT_TRUE(TakeMessages().isEmpty());
        CloseWindow(again);
    }
}
