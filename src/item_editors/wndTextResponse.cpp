#include "item_editors/wndTextResponse.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndTextResponse::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(QStringLiteral("Text-Response Question"), true, ItemEditorDesign::QuestionControls());
}

wndTextResponse::wndTextResponse() : DialogWindow(QStringLiteral("wndTextResponse"), Design()) {}
