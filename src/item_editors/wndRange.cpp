#include "item_editors/wndRange.h"

#include "item_editors/ItemEditorDesign.h"
#include "shell/IntegerField.h"

framework::WindowDesign wndRange::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(ItemKindIndex::RangeResponse, ItemEditorDesign::QuestionControls() + QList<ControlRecord>{
        StaticText(QStringLiteral("lblValueMin"), {20, 170, 115, 20}, QStringLiteral("Lowest value:")),
        Field(QStringLiteral("edtValueMin"), {135, 168, 60, 22}, QStringLiteral("1"))
            .Make([](QWidget* parent) { return new IntegerField(parent); }),
        StaticText(QStringLiteral("lblValueMax"), {220, 170, 115, 20}, QStringLiteral("Highest value:")),
        Field(QStringLiteral("edtValueMax"), {335, 168, 60, 22}, QStringLiteral("7"))
            .Make([](QWidget* parent) { return new IntegerField(parent); }),
    });
}

wndRange::wndRange() : DialogWindow(ItemKinds::Of(ItemKindIndex::RangeResponse).editorClass, Design()) {}
