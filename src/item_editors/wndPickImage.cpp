#include "item_editors/wndPickImage.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndPickImage::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(QStringLiteral("Pick Image Question"), true, ItemEditorDesign::QuestionControls() + QList<ControlRecord>{
        ItemEditorDesign::OptionsList({QStringLiteral("Picture")}),
    });
}

wndPickImage::wndPickImage() : DialogWindow(QStringLiteral("wndPickImage"), Design()) {}
