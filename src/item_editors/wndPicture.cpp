#include "item_editors/wndPicture.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndPicture::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(ItemKindIndex::Picture, {
        CanvasRecord(QStringLiteral("cnvPicture"), {20, 20, 460, 320}),
    });
}

wndPicture::wndPicture() : DialogWindow(ItemKinds::Of(ItemKindIndex::Picture).editorClass, Design()) {}
