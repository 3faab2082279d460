#pragma once

#include "item_editors/ItemEditorWindow.h"

namespace framework {
class PopupMenu;
}

// The item editor of a text message shown to the participant: the text theText,
// its presentation popMode ("Plain" or "Bold") and the width and height the item
// takes in the run window (edtWidth, edtHeight, stored as typed). Bound under
// "wndText". The only resizable editor: the text area grows with the window,
// the row below it keeps its distance from the bottom. It has no enabling timer:
// a text item may be saved with any contents, Save is always on.
//
// A stored presentation the pop-up does not offer (such as "url" or "html",
// written elsewhere) is shown as an extra row and chosen, so that saving the item
// unchanged keeps it.
class wndText : public ItemEditorWindow {
public:
    wndText();

    static framework::WindowDesign Design();

    static constexpr int kMinimumWidth = 400;
    static constexpr int kMinimumHeight = 178;

    void setVisible(bool visible) override;

private:
    void KeepStoredFormat();

    framework::PopupMenu* popMode = nullptr;
    bool shownBefore_ = false;
};
