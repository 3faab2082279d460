#pragma once

#include "shell/DialogWindow.h"

// The item editor of a range-response question: its text, data column and the lowest and highest values of its scale. Bound under "wndRange".
class wndRange : public DialogWindow {
public:
    wndRange();

    static framework::WindowDesign Design();
};
