#include "item_editors/wndKeystroke.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndKeystroke::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(ItemKindIndex::Keystroke, {
        StaticText(QStringLiteral("lblColumnName"), {20, 22, 125, 20}, QStringLiteral("Column name:")),
        Field(QStringLiteral("edtColumnName"), {150, 20, 200, 22}),
        List(QStringLiteral("lstOptions"), {20, 56, 460, 250}, 2)
            .Headings({QStringLiteral("Key"), QStringLiteral("Feedback")})
            .Editable({0, 1}),
        Check(QStringLiteral("chkContinueOnKeystroke"), {20, 316, 300, 20}, QStringLiteral("Continue after a key")),
    });
}

wndKeystroke::wndKeystroke() : DialogWindow(ItemKinds::Of(ItemKindIndex::Keystroke).editorClass, Design()) {}
