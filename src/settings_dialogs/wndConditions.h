#pragma once

#include "shell/DialogWindow.h"

// The item conditions dialog: include or skip the item unless one or all of the
// conditions in its list hold. Bound under "wndConditions".
class wndConditions : public DialogWindow {
public:
    wndConditions();

    static framework::WindowDesign Design();
};
