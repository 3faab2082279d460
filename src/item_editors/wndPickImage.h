#pragma once

#include "shell/DialogWindow.h"

// The item editor of a pick-image question: its text, data column and the pictures to choose from. Bound under "wndPickImage".
class wndPickImage : public DialogWindow {
public:
    wndPickImage();

    static framework::WindowDesign Design();
};
