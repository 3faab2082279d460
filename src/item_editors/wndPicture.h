#pragma once

#include "shell/DialogWindow.h"

// The item editor of a picture: the canvas cnvPicture shows it and keeps its asset name in its help tag. Bound under "wndPicture".
class wndPicture : public DialogWindow {
public:
    wndPicture();

    static framework::WindowDesign Design();
};
