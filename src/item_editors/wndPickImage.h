#pragma once

#include "shell/DialogWindow.h"

// The item editor of a pick-image question: its text, data column and the
// pictures to choose from. Bound under "wndPickImage".
// Only the layout and a plain Save/Cancel so far; adding and removing pictures with their thumbnails,
// the enabling timer, and Save/Cancel deleting the files removed/added meanwhile are still to be built.
class wndPickImage : public DialogWindow {
public:
    wndPickImage();

    static framework::WindowDesign Design();
};
