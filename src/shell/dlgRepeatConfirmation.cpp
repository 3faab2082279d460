/*
 * Builds the four-answer confirmation dialog from a fixed design and looks up its seven controls
 * by name. Every button goes through Answer, which stores a caption string in ButtonPushed and
 * hides the window. SetTexts passes all four buttons to MessageTexts::Fill with the design size.
 */
#include "shell/dlgRepeatConfirmation.h"

#include "shell/MessageTexts.h"
#include "shell/Pictures.h"

namespace {

constexpr int kWidth = 408;
// The dialog is 20 taller than the plain confirmation dialog, and its button row sits at 184
// instead of 164.
constexpr int kHeight = 224;

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign design;
    design.title = QStringLiteral("Confirm");
    design.width = kWidth;
    design.height = kHeight;
    design.resizable = true;
    design.closeBox = true;
    design.minimizeBox = true;
    // The row runs right to left: Yes 316–387, No 232–303, Yes to All 116–199, No to All 20–103.
    // The gaps are 12, 32 and 12, so the wider gap parts the single answers from the "to All"
    // ones.
    design.controls = {
        Button(QStringLiteral("btnYes"), {316, 184, 72, 20}, QStringLiteral("Yes")).Default(),
        Button(QStringLiteral("btnNo"), {232, 184, 72, 20}, QStringLiteral("No")).Cancel(),
        Well(QStringLiteral("theIcon"), {20, 14, 144, 144}),
        Area(QStringLiteral("txtMessage"), {176, 46, 212, 112}).ReadOnly().TextColor(Qt::black),
        StaticText(QStringLiteral("txtHeading"), {176, 14, 212, 20}, QString()).Bold().Multiline().TextColor(Qt::black),
        Button(QStringLiteral("btnYesToAll"), {116, 184, 84, 20}, QStringLiteral("Yes to All")),
        Button(QStringLiteral("btnNoToAll"), {20, 184, 84, 20}, QStringLiteral("No to All")),
    };
    return design;
}

} // namespace

dlgRepeatConfirmation::dlgRepeatConfirmation(QWidget* parent)
    : framework::Window(QStringLiteral("dlgRepeatConfirmation"), Design(), parent) {
    btnYes = Get<framework::PushButton>(QStringLiteral("btnYes"));
    btnNo = Get<framework::PushButton>(QStringLiteral("btnNo"));
    theIcon = Get<framework::ImageWell>(QStringLiteral("theIcon"));
    txtMessage = Get<framework::TextArea>(QStringLiteral("txtMessage"));
    txtHeading = Get<framework::Label>(QStringLiteral("txtHeading"));
    btnYesToAll = Get<framework::PushButton>(QStringLiteral("btnYesToAll"));
    btnNoToAll = Get<framework::PushButton>(QStringLiteral("btnNoToAll"));

    theIcon->SetPicture(Pictures::qdx_query());
    MessageTexts::ShowAsLabel(*txtMessage);

    btnYes->Action = [this] { btnYes_Action(); };
    btnNo->Action = [this] { btnNo_Action(); };
    btnYesToAll->Action = [this] { btnYesToAll_Action(); };
    btnNoToAll->Action = [this] { btnNoToAll_Action(); };
}

void dlgRepeatConfirmation::SetTexts(const QString& heading, const QString& message) {
    // All four buttons are listed, so Fill receives the whole row.
    MessageTexts::Fill(*this, *txtHeading, *txtMessage, heading, message, {btnYes, btnNo, btnYesToAll, btnNoToAll},
                       QSize(kWidth, kHeight));
}

void dlgRepeatConfirmation::Answer(const QString& caption) {
    // Only the button actions call this. Closing by the close box leaves ButtonPushed as it was,
    // which is empty on a new dialog.
    ButtonPushed = caption;
    Hide();
}

// The answers are literal strings, not read from the buttons. Callers compare against these texts,
// and editing a caption in Design does not change the answer.
void dlgRepeatConfirmation::btnYes_Action() { Answer(QStringLiteral("Yes")); }
void dlgRepeatConfirmation::btnNo_Action() { Answer(QStringLiteral("No")); }
void dlgRepeatConfirmation::btnYesToAll_Action() { Answer(QStringLiteral("Yes to All")); }
void dlgRepeatConfirmation::btnNoToAll_Action() { Answer(QStringLiteral("No to All")); }
