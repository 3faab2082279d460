#pragma once

#include "shell/DialogWindow.h"

// The item timings dialog: whether the item starts visible, and the list of
// times at which it is shown or hidden. Bound under "wndTiming".
// Only the layout and the Save/Cancel contract so far; adding and removing
// events, and filling in whether each shows or hides the item, are still to be built.
class wndTiming : public DialogWindow {
public:
    wndTiming();

    static framework::WindowDesign Design();
};
