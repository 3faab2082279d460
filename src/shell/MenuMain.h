#pragma once

#include <QString>

#include "framework/MenuBar.h"

// The program's menu bar: File, Edit, Window, Questionnaire, Data and Help, with
// the entry names by which the program binds its handlers and finds entries.
// The bar holds no behaviour of its own. The program uses one shared instance
// (Instance); every window that has menus shows that one. Each menu is an entry
// named as the program has always stored it ("UntitledMenu12" is File); the
// builders below are named after the menu they build.
class MenuMain : public framework::MenuBar {
public:
    // Builds the six menus in bar order.
    MenuMain();

    // The program's one bar, built at the first request.
    static MenuMain& Instance();

    void FileMenu();
    void EditMenu();
    void WindowMenu();
    // Its Add Item submenu has one entry per item kind, in the kinds table's
    // order and with the kind's index.
    void QuestionnaireMenu();
    void DataMenu();
    void HelpMenu();

private:
    void AddMenu(const QString& name, const QString& caption);
    // Appends an entry to the menu named menu, or to its submenu named submenu.
    void AddEntry(const QString& menu, const QString& submenu, std::unique_ptr<framework::MenuItem> entry);
};
