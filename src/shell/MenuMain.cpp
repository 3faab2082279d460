/*
 * Builds the main menu bar from small helpers: Entry makes a plain item, Member makes an item of a
 * named array with its index, and Separator makes a "-" item. Each menu builder first adds its
 * top-level menu with AddMenu, then appends entries through AddEntry. AddEntry finds the menu, and
 * a submenu by name, among entries added earlier, so a submenu's entry must be appended before its
 * members. Instance builds the bar once and hands out that one copy.
 */
#include "shell/MenuMain.h"

#include "document/ItemKinds.h"

using framework::kNoMenuIndex;
using framework::MenuItem;
using framework::MenuRole;

namespace {

// A short name for the autoEnable argument, so the entries that pass true stand out in the
// builders.
constexpr bool AE = true;

// Makes a standalone entry rather than an array member (kNoMenuIndex); the role defaults to none.
std::unique_ptr<MenuItem> Entry(const QString& name, const QString& caption, const QString& shortcut = QString(),
                                bool autoEnable = false, MenuRole role = MenuRole::None) {
    return std::make_unique<MenuItem>(name, caption, shortcut, autoEnable, kNoMenuIndex, role);
}

// Makes a member of the item array called name, at index. Members share a name and differ by
// index, and get no shortcut or role.
std::unique_ptr<MenuItem> Member(const QString& name, int index, const QString& caption, bool autoEnable = false) {
    return std::make_unique<MenuItem>(name, caption, QString(), autoEnable, index);
}

// A separator is an entry captioned "-", with no shortcut and AutoEnable off.
std::unique_ptr<MenuItem> Separator(const QString& name) { return Entry(name, QStringLiteral("-")); }

} // namespace

// The calls run in the order the menus appear on the bar: File, Edit, Window, Questionnaire, Data,
// Help.
MenuMain::MenuMain() {
    FileMenu();
    EditMenu();
    WindowMenu();
    QuestionnaireMenu();
    DataMenu();
    HelpMenu();
}

MenuMain& MenuMain::Instance() {
    // A function-local static: it is built on the first call and shared by every later one.
    static MenuMain instance;
    return instance;
}

void MenuMain::AddMenu(const QString& name, const QString& caption) { Append(Entry(name, caption)); }

void MenuMain::AddEntry(const QString& menu, const QString& submenu, std::unique_ptr<MenuItem> entry) {
    // Looks the menu up by its entry name, so AddMenu must have added it before.
    MenuItem* parent = Menu(menu);
    // An empty submenu name appends to the menu itself; otherwise the submenu must already be a
    // child of that menu.
    if (!submenu.isEmpty()) parent = parent->Child(submenu);
    parent->Append(std::move(entry));
}

void MenuMain::FileMenu() {
    // The File menu's entry name; the caption the user sees is "File".
    const QString m = QStringLiteral("UntitledMenu12");
    AddMenu(m, QStringLiteral("File"));
    AddEntry(m, {}, Entry(QStringLiteral("FileNew"), QStringLiteral("New Questionnaire"), QStringLiteral("Cmd+N")));
    AddEntry(m, {}, Entry(QStringLiteral("FileOpen"), QStringLiteral("Open Questionnaire..."), QStringLiteral("Cmd+O")));
    AddEntry(m, {}, Entry(QStringLiteral("FileSave"), QStringLiteral("Save Questionnaire"), QStringLiteral("Cmd+S")));
    AddEntry(m, {}, Entry(QStringLiteral("FileSaveAs"), QStringLiteral("Save Questionnaire As...")));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledSeparator")));
    // In this menu only the two print entries and Quit pass AE; the rest leave AutoEnable off.
    AddEntry(m, {}, Entry(QStringLiteral("FilePrintQuestionnaire"), QStringLiteral("Print Questionnaire..."),
                          QStringLiteral("Cmd+P"), AE));
    AddEntry(m, {}, Entry(QStringLiteral("FilePrintDataDictionary"), QStringLiteral("Print Data Dictionary..."),
                          QStringLiteral("Cmd+Shift+P"), AE));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledMenu15")));
    AddEntry(m, {}, Entry(QStringLiteral("FileRun"), QStringLiteral("Run Questionnaire..."), QStringLiteral("Cmd+R")));
    AddEntry(m, {}, Entry(QStringLiteral("FileViewData"), QStringLiteral("View Data...")));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledMenu14")));
    AddEntry(m, {}, Entry(QStringLiteral("FileCloseWindow"), QStringLiteral("Close Window"), QStringLiteral("Cmd+W")));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledMenu13")));
    // Besides its name, Quit carries MenuRole::Quit, just as About in Help carries
    // MenuRole::About.
    AddEntry(m, {},
             Entry(QStringLiteral("FileQuit"), QStringLiteral("Quit"), QStringLiteral("Cmd+Q"), AE, MenuRole::Quit));
}

void MenuMain::EditMenu() {
    const QString m = QStringLiteral("UntitledMenu11");
    AddMenu(m, QStringLiteral("Edit"));
    AddEntry(m, {}, Entry(QStringLiteral("EditUndo"), QStringLiteral("Undo"), QStringLiteral("Cmd+Z")));
    AddEntry(m, {}, Entry(QStringLiteral("EditRedo"), QStringLiteral("Redo"), QStringLiteral("Cmd+Shift+Z")));
    AddEntry(m, {}, Separator(QStringLiteral("EditSep1")));
    AddEntry(m, {}, Entry(QStringLiteral("ClipCut"), QStringLiteral("Cut"), QStringLiteral("Cmd+X")));
    AddEntry(m, {}, Entry(QStringLiteral("ClipCopy"), QStringLiteral("Copy"), QStringLiteral("Cmd+C")));
    AddEntry(m, {}, Entry(QStringLiteral("ClipPaste"), QStringLiteral("Paste"), QStringLiteral("Cmd+V")));
    AddEntry(m, {}, Entry(QStringLiteral("EditDuplicate"), QStringLiteral("Duplicate"), QStringLiteral("Cmd+D")));
    AddEntry(m, {}, Separator(QStringLiteral("EditSep2")));
    AddEntry(m, {}, Entry(QStringLiteral("EditClear"), QStringLiteral("Clear")));
}

void MenuMain::WindowMenu() {
    const QString m = QStringLiteral("UntitledMenu9");
    AddMenu(m, QStringLiteral("Window"));
    // Window's first entries are Launcher, a separator, then Forms, the parent of the document
    // list.
    AddEntry(m, {}, Entry(QStringLiteral("WindowLauncher"), QStringLiteral("Launcher")));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledMenu10")));
    AddEntry(m, {}, Entry(QStringLiteral("WindowForms"), QStringLiteral("Forms")));
    // Member 0 of the DocumentMenuItem array is the template under Forms.
    // DocumentMenuItem::Install appends each open window's entry after the array's last member.
    AddEntry(m, QStringLiteral("WindowForms"), Member(QStringLiteral("DocumentMenuItem"), 0, QStringLiteral("Documents")));
}

void MenuMain::QuestionnaireMenu() {
    const QString m = QStringLiteral("UntitledMenu3");
    const QString add = QStringLiteral("QuestionnaireAddItem");
    const QString item = QStringLiteral("AddAnItem");
    AddMenu(m, QStringLiteral("Questionnaire"));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireAddSection"), QStringLiteral("Add Section...")));
    // The Add Item submenu, which the loop below fills, so it must be appended first.
    AddEntry(m, {}, Entry(add, QStringLiteral("Add Item")));
    // The kinds that show something, a separator, then the kinds that record an answer.
    bool separated = false;
    for (const ItemKind& kind : ItemKinds::All()) {
        // The separator goes in once, before the first kind that records a response. Example: if
        // kinds A and B show and C and D record, the submenu reads A, B, separator, C, D. If no
        // kind records there is no separator; if the first one does, the separator comes first.
        if (kind.recordsResponse && !separated) {
            AddEntry(m, add, Separator(QStringLiteral("UntitledMenu8")));
            separated = true;
        }
        // Every kind entry is named "AddAnItem", so the kind's index is what tells them apart.
        AddEntry(m, add, Member(item, kind.Index(), kind.addItemCaption, kind.addItemAutoEnable));
    }
    AddEntry(m, {}, Separator(QStringLiteral("UntitledSeparator0")));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnairePreferences"), QStringLiteral("Settings...")));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireConditions"), QStringLiteral("Conditions..."), {}, AE));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireTiming"), QStringLiteral("Timing...")));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledSeparator1")));
    // Collapse, Expand and their All forms use the bracket keys; the All forms add Shift.
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireCollapse"), QStringLiteral("Collapse"), QStringLiteral("Cmd+[")));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireExpand"), QStringLiteral("Expand"), QStringLiteral("Cmd+]")));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireCollapseAll"), QStringLiteral("Collapse All"),
                          QStringLiteral("Cmd+Shift+["), AE));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireExpandAll"), QStringLiteral("Expand All"),
                          QStringLiteral("Cmd+Shift+]"), AE));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledMenu7")));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireCheckColumnNames"), QStringLiteral("Check Column Names")));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledSeparator2")));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireTestSection"), QStringLiteral("Test Section"), QStringLiteral("Cmd+T")));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireTestAll"), QStringLiteral("Test All"), QStringLiteral("Cmd+R")));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireRunQuestionnaire"), QStringLiteral("Run Questionnaire"),
                          QStringLiteral("Cmd+Shift+R")));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledMenu4")));
    AddEntry(m, {}, Entry(QStringLiteral("QuestionnaireCreateRuntime"), QStringLiteral("Create Runtime...")));
}

void MenuMain::DataMenu() {
    const QString m = QStringLiteral("UntitledMenu2");
    // Data's two submenus are the entries named view and exportData, and each one's members are
    // appended right after it.
    const QString view = QStringLiteral("QuestionnaireViewData");
    const QString exportData = QStringLiteral("ExportData");
    AddMenu(m, QStringLiteral("Data"));
    AddEntry(m, {}, Entry(view, QStringLiteral("View Data")));
    AddEntry(m, view, Entry(QStringLiteral("ViewTestData"), QStringLiteral("Test Data")));
    AddEntry(m, view, Entry(QStringLiteral("ViewActualData"), QStringLiteral("Actual Data")));
    AddEntry(m, view, Separator(QStringLiteral("UntitledMenu5")));
    // Within the View Data submenu, only Clear Test Data passes AE.
    AddEntry(m, view, Entry(QStringLiteral("ViewDataClearTestData"), QStringLiteral("Clear Test Data"), {}, AE));
    AddEntry(m, {}, Entry(exportData, QStringLiteral("Export Data")));
    AddEntry(m, exportData, Entry(QStringLiteral("ExportText"), QStringLiteral("As Text (DOS/Windows)..."),
                                  QStringLiteral("Cmd+E")));
    AddEntry(m, exportData, Entry(QStringLiteral("ExportMacText"), QStringLiteral("As Text (Macintosh)..."),
                                  QStringLiteral("Cmd+Shift+E")));
}

void MenuMain::HelpMenu() {
    // Help's entry name; its last entry, named "AppleAbout", carries MenuRole::About.
    const QString m = QStringLiteral("UntitledMenu0");
    AddMenu(m, QStringLiteral("Help"));
    AddEntry(m, {}, Entry(QStringLiteral("HelpOnline"), QStringLiteral("Online Help")));
    AddEntry(m, {}, Separator(QStringLiteral("UntitledMenu1")));
    AddEntry(m, {}, Entry(QStringLiteral("HelpWebsite"), QStringLiteral("Quandrix Website")));
    AddEntry(m, {}, Entry(QStringLiteral("AppleAbout"), QStringLiteral("About Quandrix..."), {}, false, MenuRole::About));
}
