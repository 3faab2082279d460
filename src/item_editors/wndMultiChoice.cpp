#include "item_editors/wndMultiChoice.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndMultiChoice::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(ItemKindIndex::MultipleChoice, ItemEditorDesign::QuestionControls() + QList<ControlRecord>{
        ItemEditorDesign::OptionsList({QStringLiteral("Value"), QStringLiteral("Option")}),
    });
}

wndMultiChoice::wndMultiChoice() : DialogWindow(ItemKinds::Of(ItemKindIndex::MultipleChoice).editorClass, Design()) {}
