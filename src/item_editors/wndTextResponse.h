#pragma once

#include "shell/DialogWindow.h"

// The item editor of a text-response question: its text and data column.
// Bound under "wndTextResponse".
// Only the layout and the Save/Cancel contract so far; the choice of a one-line
// field or a multi-line answer and the enabling timer are still to be built.
class wndTextResponse : public DialogWindow {
public:
    wndTextResponse();

    static framework::WindowDesign Design();
};
