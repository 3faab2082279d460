#pragma once

#include "shell/DialogWindow.h"

// The item editor of a video or audio clip: the player mpVideo keeps its asset name in its help tag. Bound under "wndVideo".
class wndVideo : public DialogWindow {
public:
    wndVideo();

    static framework::WindowDesign Design();
};
