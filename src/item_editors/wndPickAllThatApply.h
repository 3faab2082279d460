#pragma once

#include "shell/DialogWindow.h"

// The item editor of a pick-all-that-apply question: its text, data column and
// options. Bound under "wndPickAllThatApply".
// Only the layout and the Save/Cancel contract so far; the enabling timer and
// adding and removing options are still to be built.
class wndPickAllThatApply : public DialogWindow {
public:
    wndPickAllThatApply();

    static framework::WindowDesign Design();
};
