#include "item_editors/wndPickImage.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndPickImage::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(ItemKindIndex::PickImage, ItemEditorDesign::QuestionControls() + QList<ControlRecord>{
        ItemEditorDesign::OptionsList({QStringLiteral("Picture")}),
    });
}

wndPickImage::wndPickImage() : DialogWindow(ItemKinds::Of(ItemKindIndex::PickImage).editorClass, Design()) {}
