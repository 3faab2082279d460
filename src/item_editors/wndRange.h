#pragma once

#include "shell/DialogWindow.h"

// The item editor of a range-response question: its text, data column and the
// lowest and highest values of its scale. Bound under "wndRange".
// Only the layout and the Save/Cancel contract so far; the labels under the
// scale and the enabling timer are still to be built.
class wndRange : public DialogWindow {
public:
    wndRange();

    static framework::WindowDesign Design();
};
