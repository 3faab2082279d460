#pragma once

#include <QString>

#include "framework/MenuBar.h"

namespace framework {

// The program's menu bar: File, Edit, Window, Questionnaire, Data and Help, with
// the entry names by which the program binds its handlers and finds entries.
// The bar holds no behaviour of its own. The program uses one shared instance
// (Instance); every window that has menus shows that one.
class MenuMain : public MenuBar {
public:
    // Builds the six menus in bar order.
    MenuMain();

    // The program's one bar, built at the first request.
    static MenuMain& Instance();

    void UntitledMenu12(); // File
    void UntitledMenu11(); // Edit
    void UntitledMenu9();  // Window
    void UntitledMenu3();  // Questionnaire
    void UntitledMenu2();  // Data
    void UntitledMenu0();  // Help

private:
    void AddMenu(const QString& name, const QString& caption);
    // Appends an entry to the menu named menu, or to its submenu named submenu.
    void AddEntry(const QString& menu, const QString& submenu, std::unique_ptr<MenuItem> entry);
};

} // namespace framework
