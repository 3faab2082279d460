#pragma once

#include "shell/DialogWindow.h"

// The item editor of a text message shown to the participant: its text txtText. Bound under "wndText".
class wndText : public DialogWindow {
public:
    wndText();

    static framework::WindowDesign Design();
};
