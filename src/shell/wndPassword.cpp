/*
 * Builds the modal password prompt and records how it was left. OK and Cancel both only hide it,
 * and Cancel also sets Cancelled; the caller reads Entry and Cancelled afterwards.
 */
#include "shell/wndPassword.h"

#include "shell/Pictures.h"

namespace {

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign design;
    design.title = QStringLiteral("Password Required");
    design.width = 408;
    design.height = 204;
    design.closeBox = false;
    design.controls = {
        StaticText(QStringLiteral("txtMessage"), {176, 14, 212, 104},
                   QStringLiteral("Please enter the password to proceed to this section:"))
            .Bind(&wndPassword::txtMessage)
            .Multiline()
            .TextColor(Qt::black),
        Button(QStringLiteral("btnOK"), {319, 164, 69, 20}, QStringLiteral("OK")).Bind(&wndPassword::btnOK).Default(),
        Button(QStringLiteral("PushButton1"), {243, 164, 69, 20}, QStringLiteral("Cancel"))
            .Bind(&wndPassword::PushButton1)
            .Cancel(),
        Field(QStringLiteral("edtPassword"), {176, 130, 212, 22})
            .Bind(&wndPassword::edtPassword)
            .Masked()
            .TextColor(Qt::black)
            .BackColor(Qt::white),
        Well(QStringLiteral("theIcon"), {20, 14, 144, 144}).Bind(&wndPassword::theIcon),
    };
    return design;
}

} // namespace

wndPassword::wndPassword(QWidget* parent) : framework::Window(QStringLiteral("wndPassword"), Design(), parent) {
    // The member pointers are null until BindMembers, so every use of them follows it.
    BindMembers(this);

    theIcon->SetPicture(Pictures::qdx_note());
    // Framed, without a focus ring.
    edtPassword->setFrame(true);
    edtPassword->setAttribute(Qt::WA_MacShowFocusRect, false);

    btnOK->Action = [this] { btnOK_Action(); };
    PushButton1->Action = [this] { PushButton1_Action(); };
}

// OK leaves Cancelled untouched, so after a Cancel on an earlier showing the prompt still reads as
// cancelled.
void wndPassword::btnOK_Action() { Hide(); }

void wndPassword::PushButton1_Action() {
    Cancelled = true;
    Hide();
}

QString wndPassword::Entry() const { return edtPassword->Text(); }

void wndPassword::ClearEntry() { edtPassword->SetText(QString()); }

void wndPassword::showEvent(QShowEvent* event) {
    // The base show runs first, then the field takes the focus, so typing goes straight into it.
    framework::Window::showEvent(event);
    edtPassword->setFocus(Qt::OtherFocusReason);
}
