#pragma once

#include "shell/DialogWindow.h"

// The item editor of a picture: the canvas cnvPicture shows it and keeps its
// asset name in its help tag. Bound under "wndPicture".
// Only the layout and the Save/Cancel contract so far; choosing a picture and copying it into
// "Images", the preview, loading by file name and the enabling timer are still to be built.
class wndPicture : public DialogWindow {
public:
    wndPicture();

    static framework::WindowDesign Design();
};
