#pragma once

#include "shell/DialogWindow.h"

// The item editor of a keystroke response: its data column, the keys with their feedback, and whether a key continues the section. Bound under "wndKeystroke".
class wndKeystroke : public DialogWindow {
public:
    wndKeystroke();

    static framework::WindowDesign Design();
};
