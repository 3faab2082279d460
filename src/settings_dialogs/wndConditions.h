#pragma once

#include "shell/DialogWindow.h"

// The item conditions dialog: include or skip the item unless one or all of the
// conditions in its list hold. Bound under "wndConditions".
// Only the layout and the Save/Cancel contract so far; editing the conditions
// in place (the operator pop-up) and adding and removing them are still to be built.
class wndConditions : public DialogWindow {
public:
    wndConditions();

    static framework::WindowDesign Design();
};
