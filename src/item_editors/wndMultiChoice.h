#pragma once

#include "shell/DialogWindow.h"

// The item editor of a multiple-choice question: its text, data column and
// options. Bound under "wndMultiChoice".
// Only the layout and the Save/Cancel contract so far; the enabling timer and
// adding and removing options are still to be built.
class wndMultiChoice : public DialogWindow {
public:
    wndMultiChoice();

    static framework::WindowDesign Design();
};
