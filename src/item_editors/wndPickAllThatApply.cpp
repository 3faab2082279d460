#include "item_editors/wndPickAllThatApply.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndPickAllThatApply::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(ItemKindIndex::PickAllThatApply, ItemEditorDesign::QuestionControls() + QList<ControlRecord>{
        ItemEditorDesign::OptionsList({QStringLiteral("Value"), QStringLiteral("Option")}),
    });
}

wndPickAllThatApply::wndPickAllThatApply() : DialogWindow(ItemKinds::Of(ItemKindIndex::PickAllThatApply).editorClass, Design()) {}
