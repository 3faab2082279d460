#pragma once

#include "shell/DialogWindow.h"

// The item timings dialog: whether the item starts visible, and the list of
// times at which it is shown or hidden. Bound under "wndTiming".
class wndTiming : public DialogWindow {
public:
    wndTiming();

    static framework::WindowDesign Design();
};
