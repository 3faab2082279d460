/*
 * Builds the error dialog from a fixed design: one OK button that hides it, a picture, a read-only
 * message area and a bold, wrapping heading. The places are named constants. SetTexts passes the
 * texts and the single button to MessageTexts::Fill with the design size. Message reads back the
 * area's plain text.
 */
#include "shell/dlgError.h"

#include "shell/MessageTexts.h"
#include "shell/Pictures.h"

namespace {

constexpr int kWidth = 408;
constexpr int kHeight = 204;
const QRect kHeadingPlace(176, 14, 212, 20);
const QRect kMessagePlace(176, 46, 212, 112);
const QRect kButtonPlace(316, 170, 72, 20);

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign design;
    design.title = QStringLiteral("Error");
    design.width = kWidth;
    design.height = kHeight;
    // The design has no close box and no cancel button, so OK is the dialog's only control that
    // hides it.
    design.closeBox = false;
    design.minimizeBox = true;
    design.controls = {
        Button(QStringLiteral("btnOK"), kButtonPlace, QStringLiteral("OK")).Default(),
        Well(QStringLiteral("dialogIcon"), {20, 14, 144, 144}),
        Area(QStringLiteral("txtMessage"), kMessagePlace).ReadOnly().TextColor(Qt::black),
        StaticText(QStringLiteral("txtHeading"), kHeadingPlace, QString()).Bold().Multiline().TextColor(Qt::black),
    };
    return design;
}

} // namespace

dlgError::dlgError(QWidget* parent) : framework::Window(QStringLiteral("dlgError"), Design(), parent) {
    btnOK = Get<framework::PushButton>(QStringLiteral("btnOK"));
    dialogIcon = Get<framework::ImageWell>(QStringLiteral("dialogIcon"));
    txtMessage = Get<framework::TextArea>(QStringLiteral("txtMessage"));
    txtHeading = Get<framework::Label>(QStringLiteral("txtHeading"));

    dialogIcon->SetPicture(Pictures::qdx_error());

    // Drawn as a label, but it scrolls and its text can be selected and copied.
    MessageTexts::ShowAsLabel(*txtMessage);

    btnOK->Action = [this] { btnOK_Action(); };
}

void dlgError::btnOK_Action() { Hide(); }

void dlgError::SetTexts(const QString& heading, const QString& message) {
    // Only btnOK is in the button list given to Fill.
    MessageTexts::Fill(*this, *txtHeading, *txtMessage, heading, message, {btnOK}, QSize(kWidth, kHeight));
}

QString dlgError::Message() const { return txtMessage->toPlainText(); }
