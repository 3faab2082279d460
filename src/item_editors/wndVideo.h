#pragma once

#include "shell/DialogWindow.h"

// The item editor of a video or audio clip: the player mpVideo keeps its asset
// name in its help tag. Bound under "wndVideo".
// Only the layout and the Save/Cancel contract so far; choosing, testing and copying a clip into
// "Videos", the play options, the player's size, loading by name and the enabling timer are to come.
class wndVideo : public DialogWindow {
public:
    wndVideo();

    static framework::WindowDesign Design();
};
