#pragma once

#include "shell/DialogWindow.h"

// The section settings dialog: the section's name, and on the tab panel
// tabPropertySet ("Conditional", "Timing", "Iteration", "Advanced") its
// inclusion and conditions, time limit, iterations and password. Every control
// that carries a setting is bound under "wndSection".
class wndSection : public DialogWindow {
public:
    wndSection();

    static framework::WindowDesign Design();
};
