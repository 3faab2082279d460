#pragma once

#include "shell/DialogWindow.h"

// The item editor of a keystroke response: its data column, the keys with their
// feedback, and whether a key continues the section. Bound under "wndKeystroke".
// Only the layout and the Save/Cancel contract so far; the enabling timer, adding
// and removing keys and the drawing of the key cells are still to be built.
class wndKeystroke : public DialogWindow {
public:
    wndKeystroke();

    static framework::WindowDesign Design();
};
