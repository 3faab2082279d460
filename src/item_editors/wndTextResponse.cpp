#include "item_editors/wndTextResponse.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndTextResponse::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(ItemKindIndex::TextResponse, ItemEditorDesign::QuestionControls());
}

wndTextResponse::wndTextResponse() : DialogWindow(ItemKinds::Of(ItemKindIndex::TextResponse).editorClass, Design()) {}
