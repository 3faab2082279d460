#include "item_editors/wndText.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndText::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(ItemKindIndex::Text, {
        StaticText(QStringLiteral("lblText"), {20, 20, 200, 20}, QStringLiteral("Text:")),
        Area(QStringLiteral("txtText"), {20, 42, 460, 290}),
    });
}

wndText::wndText() : DialogWindow(ItemKinds::Of(ItemKindIndex::Text).editorClass, Design()) {}
