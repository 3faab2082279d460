#include "item_editors/wndPickAllThatApply.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndPickAllThatApply::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(QStringLiteral("Pick All That Apply Question"), true, ItemEditorDesign::QuestionControls() + QList<ControlRecord>{
        ItemEditorDesign::OptionsList({QStringLiteral("Value"), QStringLiteral("Option")}),
    });
}

wndPickAllThatApply::wndPickAllThatApply() : DialogWindow(QStringLiteral("wndPickAllThatApply"), Design()) {}
