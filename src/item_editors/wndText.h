#pragma once

#include "shell/DialogWindow.h"

// The item editor of a text message shown to the participant: its text txtText.
// Bound under "wndText".
// Only the text's layout and the Save/Cancel contract so far; plain or bold presentation,
// the item's width and height and resizing the window are still to be built.
class wndText : public DialogWindow {
public:
    wndText();

    static framework::WindowDesign Design();
};
