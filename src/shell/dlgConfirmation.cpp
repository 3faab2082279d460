/*
 * Builds the confirmation dialog from a fixed design, looks up its controls by name and wires its
 * two buttons: OK sets Confirmed and hides the window, Cancel only hides it. Filling and sizing
 * the texts goes through MessageTexts::Fill with the design size. SetConfirmingCaption widens OK
 * leftwards and shifts Cancel by the same amount.
 */
#include "shell/dlgConfirmation.h"

#include <algorithm>

#include "shell/MessageTexts.h"
#include "shell/Pictures.h"

namespace {

constexpr int kWidth = 408;
constexpr int kHeight = 204;
// Where the button row may begin when the confirming button widens.
constexpr int kRowLeft = 20;

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign design;
    design.title = QStringLiteral("Confirm");
    design.width = kWidth;
    design.height = kHeight;
    design.resizable = true;
    design.closeBox = true;
    design.minimizeBox = true;
    design.controls = {
        Button(QStringLiteral("btnOK"), {316, 164, 72, 20}, QStringLiteral("OK")).Default(),
        Button(QStringLiteral("btnCancel"), {232, 164, 72, 20}, QStringLiteral("Cancel")).Cancel(),
        Well(QStringLiteral("theIcon"), {20, 14, 144, 144}),
        Area(QStringLiteral("txtMessage"), {176, 46, 212, 106}).ReadOnly().TextColor(Qt::black),
        StaticText(QStringLiteral("txtHeading"), {176, 14, 212, 20}, QString()).Bold().Multiline().TextColor(Qt::black),
    };
    return design;
}

} // namespace

dlgConfirmation::dlgConfirmation(QWidget* parent)
    : framework::Window(QStringLiteral("dlgConfirmation"), Design(), parent) {
    // Get finds controls by their design names, so these strings must match those in Design.
    btnOK = Get<framework::PushButton>(QStringLiteral("btnOK"));
    btnCancel = Get<framework::PushButton>(QStringLiteral("btnCancel"));
    theIcon = Get<framework::ImageWell>(QStringLiteral("theIcon"));
    txtMessage = Get<framework::TextArea>(QStringLiteral("txtMessage"));
    txtHeading = Get<framework::Label>(QStringLiteral("txtHeading"));

    theIcon->SetPicture(Pictures::qdx_query());
    MessageTexts::ShowAsLabel(*txtMessage);

    btnOK->Action = [this] { btnOK_Action(); };
    btnCancel->Action = [this] { btnCancel_Action(); };
}

void dlgConfirmation::btnOK_Action() {
    Confirmed = true;
    Hide();
}

void dlgConfirmation::btnCancel_Action() { Hide(); }

void dlgConfirmation::SetTexts(const QString& heading, const QString& message) {
    // Both buttons are handed to Fill together with the design size as the starting size.
    MessageTexts::Fill(*this, *txtHeading, *txtMessage, heading, message, {btnOK, btnCancel}, QSize(kWidth, kHeight));
}

void dlgConfirmation::SetConfirmingCaption(const QString& caption) {
    const QRect ok = btnOK->Bounds();
    const QRect cancel = btnCancel->Bounds();
    // With the design bounds, OK's left is 316 and Cancel's right is 232+72-1 = 303, so the gap is
    // 12.
    const int gap = ok.left() - cancel.right() - 1;
    // OK's right edge stays fixed at 387. The widest OK that still leaves Cancel and the gap after
    // kRowLeft is 388-(20+72+12) = 284.
    const int widest = ok.right() + 1 - (kRowLeft + cancel.width() + gap);
    // The button never shrinks below its current width, even for a short caption.
    const int width = std::max(ok.width(), btnOK->WidthFor(caption));
    // A caption needing more than widest is not set, so the button keeps "OK" and its bounds.
    if (width > widest) return;
    btnOK->SetCaption(caption);
    btnOK->SetBounds(QRect(ok.right() + 1 - width, ok.top(), width, ok.height()));
    // Cancel moves by OK's shift, which keeps the gap. For example, a width of 100 puts OK at 288
    // (388-100) and moves Cancel from 232 to 204.
    btnCancel->SetBounds(cancel.translated(btnOK->Left() - ok.left(), 0));
}
