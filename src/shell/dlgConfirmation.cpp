#include "shell/dlgConfirmation.h"

#include "shell/Pictures.h"

namespace {

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign design;
    design.title = QStringLiteral("Confirm");
    design.width = 408;
    design.height = 204;
    design.resizable = true;
    design.closeBox = true;
    design.minimizeBox = true;
    design.controls = {
        Button(QStringLiteral("btnOK"), {316, 164, 72, 20}, QStringLiteral("OK")).Default(),
        Button(QStringLiteral("btnCancel"), {232, 164, 72, 20}, QStringLiteral("Cancel")).Cancel(),
        Well(QStringLiteral("theIcon"), {20, 14, 144, 144}),
        StaticText(QStringLiteral("txtMessage"), {176, 46, 212, 106}, QString()).Multiline().TextColor(Qt::black),
        StaticText(QStringLiteral("txtHeading"), {176, 14, 212, 20}, QString()).Bold().TextColor(Qt::black),
    };
    return design;
}

} // namespace

dlgConfirmation::dlgConfirmation(QWidget* parent)
    : framework::Window(QStringLiteral("dlgConfirmation"), Design(), parent) {
    btnOK = Get<framework::PushButton>(QStringLiteral("btnOK"));
    btnCancel = Get<framework::PushButton>(QStringLiteral("btnCancel"));
    theIcon = Get<framework::ImageWell>(QStringLiteral("theIcon"));
    txtMessage = Get<framework::Label>(QStringLiteral("txtMessage"));
    txtHeading = Get<framework::Label>(QStringLiteral("txtHeading"));

    theIcon->SetPicture(Pictures::qdx_query());

    btnOK->Action = [this] { btnOK_Action(); };
    btnCancel->Action = [this] { btnCancel_Action(); };
}

void dlgConfirmation::btnOK_Action() {
    Confirmed = true;
    Hide();
}

void dlgConfirmation::btnCancel_Action() { Hide(); }
