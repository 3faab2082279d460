#pragma once

#include "shell/DialogWindow.h"

// The item editor of a text-response question: its text and data column. Bound under "wndTextResponse".
class wndTextResponse : public DialogWindow {
public:
    wndTextResponse();

    static framework::WindowDesign Design();
};
