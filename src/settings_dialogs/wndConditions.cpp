#include "settings_dialogs/wndConditions.h"

framework::WindowDesign wndConditions::Design() {
    using namespace framework;
    WindowDesign d;
    d.title = QStringLiteral("Item Conditions");
    d.width = 520;
    d.height = 340;
    d.controls = {
        Popup(QStringLiteral("popIncludeSkip"), {20, 20, 100, 22}, {QStringLiteral("Include"), QStringLiteral("Skip")}),
        StaticText(QStringLiteral("lblUnless"), {130, 22, 150, 20}, QStringLiteral("this item unless")),
        Popup(QStringLiteral("popOneAll"), {285, 20, 80, 22}, {QStringLiteral("One"), QStringLiteral("All")}),
        StaticText(QStringLiteral("lblConditionsHold"), {375, 22, 130, 20}, QStringLiteral("condition(s) hold:")),
        List(QStringLiteral("lstConditions"), {20, 56, 480, 220}, 3)
            .Headings({QStringLiteral("Column"), QStringLiteral("Operator"), QStringLiteral("Value")}),
    };
    AddSaveAndCancel(d);
    return d;
}

wndConditions::wndConditions() : DialogWindow(QStringLiteral("wndConditions"), Design()) {}
