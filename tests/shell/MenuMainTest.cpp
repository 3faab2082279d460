/*
 * Checks that MenuMain builds the program's menu bar exactly as the kMenuMain table lists it, that
 * the shared bar returned by Instance is a single object, and how two entries with the same
 * shortcut behave once the bar is installed on a window. The first test walks AllItems alongside
 * the table, so the table's row order must follow the bar's build order. The third test installs a
 * MenuBarView, binds handlers and enablers through the dispatcher, and checks which binding Cmd+R
 * reaches. It also checks what the enabling pass leaves disabled.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "framework/MenuBarView.h"
#include "framework/MenuDispatcher.h"
#include "shell/MenuMain.h"
#include "support/TestSupport.h"

using namespace framework;

namespace {

// One expected bar entry. The test compares every field with the MenuItem found at the same
// position in AllItems.
struct Entry {
    const char* parent; // name of the menu or submenu holding it; "" for the menus
    const char* name;
    // X for an entry outside any indexed group. Members of a group share one name and are told
    // apart by index, such as AddAnItem 0 to 8.
    int index;
    // "-" marks a separator row; separators still count as entries and as children of their menu.
    const char* caption;
    // Compared as text with KeyboardShortcut(); an empty string means the entry has no shortcut.
    const char* shortcut;
    // Whether the enabling pass enables the item without any enabler, as the last test checks for
    // FilePrintQuestionnaire.
    bool autoEnable;
    MenuRole role;
};

// An entry with this index is looked up by name alone in the first test.
constexpr int X = kNoMenuIndex;
// The role of every row except Quit and About.
constexpr MenuRole N = MenuRole::None;

// Every entry of the program's bar, in the order the bar builds them.
const Entry kMenuMain[] = {
    {"", "UntitledMenu12", X, "File", "", false, N},
    {"UntitledMenu12", "FileNew", X, "New Questionnaire", "Cmd+N", false, N},
    {"UntitledMenu12", "FileOpen", X, "Open Questionnaire...", "Cmd+O", false, N},
    {"UntitledMenu12", "FileSave", X, "Save Questionnaire", "Cmd+S", false, N},
    {"UntitledMenu12", "FileSaveAs", X, "Save Questionnaire As...", "", false, N},
    {"UntitledMenu12", "UntitledSeparator", X, "-", "", false, N},
    {"UntitledMenu12", "FilePrintQuestionnaire", X, "Print Questionnaire...", "Cmd+P", true, N},
    {"UntitledMenu12", "FilePrintDataDictionary", X, "Print Data Dictionary...", "Cmd+Shift+P", true, N},
    {"UntitledMenu12", "UntitledMenu15", X, "-", "", false, N},
    {"UntitledMenu12", "FileRun", X, "Run Questionnaire...", "Cmd+R", false, N},
    {"UntitledMenu12", "FileViewData", X, "View Data...", "", false, N},
    {"UntitledMenu12", "UntitledMenu14", X, "-", "", false, N},
    {"UntitledMenu12", "FileCloseWindow", X, "Close Window", "Cmd+W", false, N},
    {"UntitledMenu12", "UntitledMenu13", X, "-", "", false, N},
    {"UntitledMenu12", "FileQuit", X, "Quit", "Cmd+Q", true, MenuRole::Quit},

    {"", "UntitledMenu11", X, "Edit", "", false, N},
    {"UntitledMenu11", "EditUndo", X, "Undo", "Cmd+Z", false, N},
    {"UntitledMenu11", "EditRedo", X, "Redo", "Cmd+Shift+Z", false, N},
    {"UntitledMenu11", "EditSep1", X, "-", "", false, N},
    {"UntitledMenu11", "ClipCut", X, "Cut", "Cmd+X", false, N},
    {"UntitledMenu11", "ClipCopy", X, "Copy", "Cmd+C", false, N},
    {"UntitledMenu11", "ClipPaste", X, "Paste", "Cmd+V", false, N},
    {"UntitledMenu11", "EditDuplicate", X, "Duplicate", "Cmd+D", false, N},
    {"UntitledMenu11", "EditSep2", X, "-", "", false, N},
    {"UntitledMenu11", "EditClear", X, "Clear", "", false, N},

    {"", "UntitledMenu9", X, "Window", "", false, N},
    {"UntitledMenu9", "WindowLauncher", X, "Launcher", "", false, N},
    {"UntitledMenu9", "UntitledMenu10", X, "-", "", false, N},
    {"UntitledMenu9", "WindowForms", X, "Forms", "", false, N},
    {"WindowForms", "DocumentMenuItem", 0, "Documents", "", false, N},

    {"", "UntitledMenu3", X, "Questionnaire", "", false, N},
    {"UntitledMenu3", "QuestionnaireAddSection", X, "Add Section...", "", false, N},
    {"UntitledMenu3", "QuestionnaireAddItem", X, "Add Item", "", false, N},
    {"QuestionnaireAddItem", "AddAnItem", 0, "Text", "", false, N},
    {"QuestionnaireAddItem", "AddAnItem", 1, "Picture", "", false, N},
    {"QuestionnaireAddItem", "AddAnItem", 2, "Video / Audio", "", false, N},
    {"QuestionnaireAddItem", "UntitledMenu8", X, "-", "", false, N},
    {"QuestionnaireAddItem", "AddAnItem", 3, "Multiple-Choice Question", "", false, N},
    {"QuestionnaireAddItem", "AddAnItem", 4, "Pick All That Apply Question", "", false, N},
    {"QuestionnaireAddItem", "AddAnItem", 5, "Range-Response Question", "", false, N},
    {"QuestionnaireAddItem", "AddAnItem", 6, "Pick Image Question", "", false, N},
    {"QuestionnaireAddItem", "AddAnItem", 7, "Text-Response Question", "", true, N},
    {"QuestionnaireAddItem", "AddAnItem", 8, "Keystroke Response", "", true, N},
    {"UntitledMenu3", "UntitledSeparator0", X, "-", "", false, N},
    {"UntitledMenu3", "QuestionnairePreferences", X, "Settings...", "", false, N},
    {"UntitledMenu3", "QuestionnaireConditions", X, "Conditions...", "", true, N},
    {"UntitledMenu3", "QuestionnaireTiming", X, "Timing...", "", false, N},
    {"UntitledMenu3", "UntitledSeparator1", X, "-", "", false, N},
    {"UntitledMenu3", "QuestionnaireCollapse", X, "Collapse", "Cmd+[", false, N},
    {"UntitledMenu3", "QuestionnaireExpand", X, "Expand", "Cmd+]", false, N},
    {"UntitledMenu3", "QuestionnaireCollapseAll", X, "Collapse All", "Cmd+Shift+[", true, N},
    {"UntitledMenu3", "QuestionnaireExpandAll", X, "Expand All", "Cmd+Shift+]", true, N},
    {"UntitledMenu3", "UntitledMenu7", X, "-", "", false, N},
    {"UntitledMenu3", "QuestionnaireCheckColumnNames", X, "Check Column Names", "", false, N},
    {"UntitledMenu3", "UntitledSeparator2", X, "-", "", false, N},
    {"UntitledMenu3", "QuestionnaireTestSection", X, "Test Section", "Cmd+T", false, N},
    {"UntitledMenu3", "QuestionnaireTestAll", X, "Test All", "Cmd+R", false, N},
    {"UntitledMenu3", "QuestionnaireRunQuestionnaire", X, "Run Questionnaire", "Cmd+Shift+R", false, N},
    {"UntitledMenu3", "UntitledMenu4", X, "-", "", false, N},
    {"UntitledMenu3", "QuestionnaireCreateRuntime", X, "Create Runtime...", "", false, N},

    {"", "UntitledMenu2", X, "Data", "", false, N},
    {"UntitledMenu2", "QuestionnaireViewData", X, "View Data", "", false, N},
    {"QuestionnaireViewData", "ViewTestData", X, "Test Data", "", false, N},
    {"QuestionnaireViewData", "ViewActualData", X, "Actual Data", "", false, N},
    {"QuestionnaireViewData", "UntitledMenu5", X, "-", "", false, N},
    {"QuestionnaireViewData", "ViewDataClearTestData", X, "Clear Test Data", "", true, N},
    {"UntitledMenu2", "ExportData", X, "Export Data", "", false, N},
    {"ExportData", "ExportText", X, "As Text (DOS/Windows)...", "Cmd+E", false, N},
    {"ExportData", "ExportMacText", X, "As Text (Macintosh)...", "Cmd+Shift+E", false, N},

    {"", "UntitledMenu0", X, "Help", "", false, N},
    {"UntitledMenu0", "HelpOnline", X, "Online Help", "", false, N},
    {"UntitledMenu0", "UntitledMenu1", X, "-", "", false, N},
    {"UntitledMenu0", "HelpWebsite", X, "Quandrix Website", "", false, N},
    {"UntitledMenu0", "AppleAbout", X, "About Quandrix...", "", false, MenuRole::About},
};

} // namespace

// Builds a private MenuMain rather than the shared instance, so no other test's changes can reach
// it.
TEST(MenuMain, EveryEntryHasItsNameCaptionShortcutIndexRoleAndEnablingInBuildOrder) {
    MenuMain bar;
    const std::vector<MenuItem*> items = bar.AllItems();
    // Asserting here stops the loop before it could index past the end of kMenuMain.
    ASSERT_EQ(items.size(), std::size(kMenuMain));
    for (size_t i = 0; i < items.size(); ++i) {
        const Entry& e = kMenuMain[i];
        const MenuItem& item = *items[i];
        // The trace names the entry and its index, because the AddAnItem rows share one name.
        SCOPED_TRACE(testing::Message() << "entry " << i << ": " << e.name << ' ' << e.index);
        // A top-level menu's parent is the bar itself. That parent is mapped to a null QString,
        // which Qt compares equal to the table's empty parent.
        EXPECT_EQ(item.Parent() == &bar ? QString() : item.Parent()->Name(), QString::fromUtf8(e.parent));
        EXPECT_EQ(item.Name(), QString::fromUtf8(e.name));
        EXPECT_EQ(item.Index(), e.index);
        EXPECT_EQ(item.Text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(item.KeyboardShortcut(), QString::fromUtf8(e.shortcut));
        EXPECT_EQ(item.AutoEnable(), e.autoEnable);
        EXPECT_EQ(item.Role(), e.role);
        // A fresh bar shows every entry; only the application's Open hides the Documents template.
        EXPECT_TRUE(item.Visible());
        // Every entry is found by its name (and index), the first of a shared name by the name alone.
        EXPECT_EQ(e.index == X ? bar.FindItem(e.name) : bar.FindItem(e.name, e.index), &item);
    }
    // Looking up a shared name alone gives the first member of its group, index 0.
    EXPECT_EQ(bar.FindItem("AddAnItem"), bar.FindItem("AddAnItem", 0));
    // Ten children: AddAnItem 0 to 8 plus the UntitledMenu8 separator between indexes 2 and 3.
    EXPECT_EQ(bar.FindItem("QuestionnaireAddItem")->Count(), 10);
}

TEST(MenuMain, TheSharedBarIsBuiltOnce) {
    // Repeated calls must return the same object, or the bar would be built more than once.
    MenuMain& first = MenuMain::Instance();
    EXPECT_EQ(&MenuMain::Instance(), &first);
    // Six top-level menus: File, Edit, Window, Questionnaire, Data and Help.
    EXPECT_EQ(first.Count(), 6);
}

TEST(MenuMain, BothCmdREntriesAreOneShortcutAndTheFrontWindowsEntryWins) {
    MenuMain bar;
    QMainWindow editor;
    MenuBarView* view = MenuBarView::Install(&editor, bar);
    // Both FileRun and QuestionnaireTestAll carry "Cmd+R". The count of 1 shows that the view
    // registers that key sequence once, not once per entry.
    const QKeySequence cmdR(Qt::CTRL | Qt::Key_R);
    EXPECT_EQ(view->ShortcutKeys().count(cmdR), 1);

    QStringList ran;
    // This handler answers false, yet ActivateShortcut below still reports true.
    bar.Dispatcher().Application().Bind("FileRun", [&](int) { ran << "app FileRun"; return false; });
    // FileRun has no AutoEnable, so only this enabler makes it available to the shortcut.
    bar.Dispatcher().Application().SetEnabler([&](QWidget*) { bar.FindItem("FileRun")->SetEnabled(true); });
    // Without an editor's binding the application's Run answers.
    EXPECT_TRUE(bar.Dispatcher().ActivateShortcut(&editor, cmdR));
    EXPECT_EQ(ran, QStringList({"app FileRun"}));

    ran.clear();
    // Bindings kept for this window alone. The shortcut below is activated with &editor, so these
    // bindings apply to it.
    MenuBindings& window = bar.Dispatcher().Window(&editor);
    window.Bind("QuestionnaireTestAll", [&](int) { ran << "editor TestAll"; return true; });
    window.SetEnabler([&](QWidget*) { bar.FindItem("QuestionnaireTestAll")->SetEnabled(true); });
    // Once the editor binds and enables QuestionnaireTestAll, the same Cmd+R reaches the editor.
    // The log holds only the editor's line, so the application's FileRun handler did not run as
    // well.
    EXPECT_TRUE(bar.Dispatcher().ActivateShortcut(&editor, cmdR));
    EXPECT_EQ(ran, QStringList({"editor TestAll"}));

    // "Create Runtime..." has no AutoEnable and nobody enables it.
    bar.Dispatcher().UpdateEnabling(&editor);
    // CreateRuntime has autoEnable false in the table, and neither enabler touches it.
    EXPECT_FALSE(bar.FindItem("QuestionnaireCreateRuntime")->Enabled());
    // The view's QAction follows the item's enabled state after the pass.
    EXPECT_FALSE(view->ActionOf(bar.FindItem("QuestionnaireCreateRuntime"))->isEnabled());
    // FilePrintQuestionnaire is enabled with no enabler naming it, through its AutoEnable alone.
    EXPECT_TRUE(bar.FindItem("FilePrintQuestionnaire")->Enabled());
}
