#pragma once

#include "shell/DialogWindow.h"

// The section settings dialog: the section's name, and on the tab panel
// tabPropertySet ("Conditional", "Timing", "Iteration", "Advanced") its
// inclusion and conditions, time limit, iterations and password. Every control
// that carries a setting is bound under "wndSection".
// Only part of the layout and the Save/Cancel contract so far; the launched program, the background
// picture, the enabling timer, the suggested column names, the conditions' +/- and the data import are to come.
class wndSection : public DialogWindow {
public:
    wndSection();

    static framework::WindowDesign Design();
};
