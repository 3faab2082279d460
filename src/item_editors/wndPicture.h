#pragma once

#include "item_editors/MediaItemEditor.h"

class QPainter;
namespace framework {
class Canvas;
class PushButton;
} // namespace framework

// The item editor of a picture item. The author chooses a picture file, which is
// copied at once into the document's "Images" as a JPEG; the canvas thePicture
// previews it and keeps the copy's asset name in its help tag (stored under
// "picture"). Or the author names a file of "Images" to be loaded when the
// questionnaire runs ("Load image file by name:"). Bound under "wndPicture".
//
// The timer tmrEnabler turns Save on every 100 ms exactly while a picture is
// chosen, or a file name is given with its box checked. Every copy made stays in
// "Images", whether the author chooses again, saves or cancels.
class wndPicture : public MediaItemEditor {
public:
    wndPicture();

    static framework::WindowDesign Design();

    void btnSelect_Action();
    void thePicture_Paint(QPainter& g);

private:
    framework::PushButton* btnSelect = nullptr;
    framework::Canvas* thePicture = nullptr;
};
