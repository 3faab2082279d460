#pragma once

#include "shell/DialogWindow.h"

// The item editor of a pick-all-that-apply question: its text, data column and options. Bound under "wndPickAllThatApply".
class wndPickAllThatApply : public DialogWindow {
public:
    wndPickAllThatApply();

    static framework::WindowDesign Design();
};
