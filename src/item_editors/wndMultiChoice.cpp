#include "item_editors/wndMultiChoice.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndMultiChoice::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(QStringLiteral("Multiple-Choice Question"), true, ItemEditorDesign::QuestionControls() + QList<ControlRecord>{
        ItemEditorDesign::OptionsList({QStringLiteral("Value"), QStringLiteral("Option")}),
    });
}

wndMultiChoice::wndMultiChoice() : DialogWindow(QStringLiteral("wndMultiChoice"), Design()) {}
