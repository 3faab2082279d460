#pragma once

#include "shell/DialogWindow.h"

// The item editor of a multiple-choice question: its text, data column and options. Bound under "wndMultiChoice".
class wndMultiChoice : public DialogWindow {
public:
    wndMultiChoice();

    static framework::WindowDesign Design();
};
