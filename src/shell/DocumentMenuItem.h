#pragma once

#include "framework/MenuItem.h"

namespace framework {
class MenuBar;
}

// An entry of the Window menu's Forms list that stands for one open editor
// window: a further member of the bar's "DocumentMenuItem" item array, beside the
// template member 0. Its creator gives it the window's title as its text.
class DocumentMenuItem : public framework::MenuItem {
public:
    // Named "DocumentMenuItem", AutoEnable off, index 0, text "Documents", no
    // shortcut: the template's settings, until Install gives it an index of its own.
    DocumentMenuItem();

    // A new entry, installed in bar right after the array's last member with the
    // next free index; the bar owns it.
    static DocumentMenuItem* Install(framework::MenuBar& bar);
    // Takes item out of the menu it stands in, which deletes it. Nothing happens
    // for nullptr or an item in no menu.
    static void Close(framework::MenuItem* item);
};
