#include "item_editors/wndVideo.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndVideo::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(ItemKindIndex::Video, {
        MovieRecord(QStringLiteral("mpVideo"), {20, 20, 460, 320}),
    });
}

wndVideo::wndVideo() : DialogWindow(ItemKinds::Of(ItemKindIndex::Video).editorClass, Design()) {}
