/*
 * Builds the four message windows and runs them. Each namespace's Design fills a MessageDesign
 * with the window's size, flags and controls, plus the picture for its well; the error dialog and
 * both confirmations share PictureAndTexts for the picture, heading and message. MessageDialog
 * binds the picture well and the message area or label through the MemberOf accessors. It makes
 * every push button end the dialog by recording itself in Push and hiding, and afterwards reads
 * the answer as that button's caption. SetTexts and SetConfirmingCaption fit sizes and positions
 * to the texts before the dialog is shown.
 */
#include "shell/MessageDialog.h"

#include <QScrollBar>
#include <algorithm>

#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/MessageSeam.h"
#include "framework/PushButton.h"
#include "framework/RuntimeException.h"
#include "framework/TextArea.h"
#include "shell/Pictures.h"

using namespace framework;

// ---- the four designs

namespace {

// What the error dialog and the two questions show beside their buttons, alike
// in all three: the picture in the well wellName, and right of it the bold
// heading and below that the message, messageHeight pixels high.
QList<ControlRecord> PictureAndTexts(const QString& wellName, int messageHeight) {
    return {
        Well(wellName, {20, 14, 144, 144}).Bind(MessageDialog::PictureWell()),
        Area(QStringLiteral("txtMessage"), {176, 46, 212, messageHeight})
            .Bind(MessageDialog::MessageArea())
            .ReadOnly()
            .TextColor(Qt::black),
        StaticText(QStringLiteral("txtHeading"), {176, 14, 212, 20}, QString())
            .Bind(MessageDialog::Heading())
            .Bold()
            .Multiline()
            .TextColor(Qt::black),
    };
}

} // namespace

namespace dlgError {

MessageDesign Design() {
    MessageDesign design;
    design.className = QStringLiteral("dlgError");
    design.window.title = QStringLiteral("Error");
    design.window.width = 408;
    design.window.height = 204;
    // No close box and no cancel button: the error is ended by its one OK button, which is the
    // default.
    design.window.closeBox = false;
    design.window.minimizeBox = true;
    design.window.controls = {
        Button(QStringLiteral("btnOK"), {316, 170, 72, 20}, QStringLiteral("OK")).Default(),
    };
    design.window.controls += PictureAndTexts(QStringLiteral("dialogIcon"), 112);
    design.picture = Pictures::qdx_error;
    return design;
}

} // namespace dlgError

namespace dlgConfirmation {

MessageDesign Design() {
    MessageDesign design;
    design.className = QStringLiteral("dlgConfirmation");
    design.window.title = QStringLiteral("Confirm");
    design.window.width = 408;
    design.window.height = 204;
    // Unlike the error dialog, both confirmations can be resized and closed from the title bar.
    design.window.resizable = true;
    design.window.closeBox = true;
    design.window.minimizeBox = true;
    design.window.controls = {
        Button(QStringLiteral("btnOK"), {316, 164, 72, 20}, QStringLiteral("OK")).Default(),
        Button(QStringLiteral("btnCancel"), {232, 164, 72, 20}, QStringLiteral("Cancel")).Cancel(),
    };
    design.window.controls += PictureAndTexts(QStringLiteral("theIcon"), 106);
    design.picture = Pictures::qdx_query;
    return design;
}

} // namespace dlgConfirmation

namespace dlgRepeatConfirmation {

MessageDesign Design() {
    MessageDesign design;
    design.className = QStringLiteral("dlgRepeatConfirmation");
    design.window.title = QStringLiteral("Confirm");
    design.window.width = 408;
    design.window.height = 224;
    design.window.resizable = true;
    design.window.closeBox = true;
    design.window.minimizeBox = true;
    design.window.controls = {
        Button(QStringLiteral("btnYes"), {316, 184, 72, 20}, QStringLiteral("Yes")).Default(),
        Button(QStringLiteral("btnNo"), {232, 184, 72, 20}, QStringLiteral("No")).Cancel(),
    };
    design.window.controls += PictureAndTexts(QStringLiteral("theIcon"), 112);
    // The two to-all buttons are plain, neither default nor cancel, so Confirmed is false for them
    // and only Answer tells them apart.
    design.window.controls += {
        Button(QStringLiteral("btnYesToAll"), {116, 184, 84, 20}, QStringLiteral("Yes to All")),
        Button(QStringLiteral("btnNoToAll"), {20, 184, 84, 20}, QStringLiteral("No to All")),
    };
    design.picture = Pictures::qdx_query;
    // Closing from the title bar then ends the dialog with no button pushed, so Answer is empty
    // and Confirmed is false.
    design.closeAnswersNothing = true;
    return design;
}

} // namespace dlgRepeatConfirmation

namespace wndSaveChanges {

MessageDesign Design() {
    MessageDesign design;
    design.className = QStringLiteral("wndSaveChanges");
    design.window.title = QStringLiteral("Save Changes?");
    design.window.width = 471;
    design.window.height = 204;
    design.window.closeBox = false;
    // Only "Cancel" is the cancel button: Escape, and a close by other means,
    // must never discard.
    design.window.controls = {
        StaticText(QStringLiteral("ExitMessage"), {183, 14, 268, 63},
                   QStringLiteral("Do you want to save the changes to this document?"))
            .Bind(MessageDialog::MessageLabel())
            .Multiline()
            .TextColor(Qt::black)
            .Locks(true, true, true, false),
        Button(QStringLiteral("btnSave"), {382, 164, 69, 20}, QStringLiteral("Save"))
            .Default()
            .Locks(false, false, true, true),
        Button(QStringLiteral("btnCancel"), {301, 164, 69, 20}, QStringLiteral("Cancel"))
            .Cancel()
            .Locks(false, false, true, true),
        Button(QStringLiteral("btnDiscard"), {183, 164, 90, 20}, QStringLiteral("Don't Save"))
            .Locks(false, false, true, true),
        Well(QStringLiteral("ImageWell1"), {20, 14, 144, 144}).Bind(MessageDialog::PictureWell()),
    };
    design.picture = Pictures::qdx_query;
    return design;
}

} // namespace wndSaveChanges

// ---- the dialog

namespace {

// Where the button row may begin when the default button widens.
constexpr int kRowLeft = 20;

} // namespace

// Each accessor gives a design record's Bind the member that BindMembers fills with the bound
// control.
framework::MemberOf<ImageWell> MessageDialog::PictureWell() { return &MessageDialog::picture_; }
framework::MemberOf<Label> MessageDialog::Heading() { return &MessageDialog::heading_; }
framework::MemberOf<TextArea> MessageDialog::MessageArea() { return &MessageDialog::messageArea_; }
framework::MemberOf<Label> MessageDialog::MessageLabel() { return &MessageDialog::messageLabel_; }

MessageDialog::MessageDialog(const MessageDesign& design, QWidget* parent)
    : Window(design.className, design.window, parent),
      designSize_(design.window.width, design.window.height),
      closeAnswersNothing_(design.closeAnswersNothing) {
    BindMembers(this);
    // Every design must bind the picture well and at least one message control; SetTexts and
    // Message rely on a message control being there.
    if (picture_ == nullptr || (messageArea_ == nullptr && messageLabel_ == nullptr))
        throw NilObjectException(design.className + QStringLiteral(" binds no picture well or no message"));

    // A design without a picture leaves the well as designed.
    if (design.picture != nullptr) picture_->SetPicture(design.picture());
    if (messageArea_ != nullptr) ShowAsMessageText(*messageArea_);

    // Every push button, whatever its name, records itself and hides the dialog, replacing any
    // action it had.
    for (Control* control : Controls())
        if (auto* button = dynamic_cast<PushButton*>(control)) button->Action = [this, button] { Push(button); };
}

void MessageDialog::Push(PushButton* button) {
    pushed_ = button;
    // pushed_ is set before Hide, so it is in place when the modal display ends.
    Hide();
}

// Empty when the dialog closed without a button, such as through its close box.
QString MessageDialog::Answer() const { return pushed_ == nullptr ? QString() : pushed_->Design().caption; }

// True only for the default button, which is OK, Yes or Save in these designs.
bool MessageDialog::Confirmed() const { return pushed_ != nullptr && pushed_ == DefaultButton(); }

// With closeAnswersNothing the close is never refused; otherwise the window's own rule decides.
bool MessageDialog::Event_CancelClose() { return closeAnswersNothing_ ? false : Window::Event_CancelClose(); }

void MessageDialog::SetTexts(const QString& headingText, const QString& messageText) {
    if (heading_ == nullptr || messageArea_ == nullptr) {
        // The question keeps to its label's place: as many lines as it holds.
        if (messageLabel_ != nullptr) {
            const QRect place = messageLabel_->Design().place;
            // Example: a place 63 pixels high with a 15-pixel line spacing allows 4 lines; a place
            // shorter than one line still gets 1.
            const int lines = std::max(1, place.height() / messageLabel_->fontMetrics().lineSpacing());
            messageLabel_->SetText(ShownText(messageText, messageLabel_->font(), place.width(), lines));
        }
        return;
    }
    // The heading wraps at the width of its place, over kHeadingLines lines at
    // most; when its lines need more height than the place has, the message
    // and the buttons move down by as much and the dialog grows by as much.
    const QRect headingPlace = heading_->Design().place;
    heading_->setWordWrap(true);
    heading_->SetText(ShownText(headingText, heading_->font(), headingPlace.width(), kHeadingLines));
    // The lines the heading takes at its width, by the font's measure.
    const int needed = headingText.isEmpty() ? 0 : heading_->heightForWidth(headingPlace.width());
    // Example: a heading place 20 pixels high with text needing 36 gives extra 16. The message
    // area then moves from top 46 to 62, buttons at 164 go to 180, and a 204-pixel dialog becomes
    // 220.
    const int extra = std::max(0, needed - headingPlace.height());
    heading_->SetBounds(headingPlace.adjusted(0, 0, 0, extra));
    messageArea_->SetBounds(messageArea_->Design().place.translated(0, extra));
    for (Control* control : Controls())
        if (auto* button = dynamic_cast<PushButton*>(control))
            button->SetBounds(button->Design().place.translated(0, extra));
    const QSize size(designSize_.width(), designSize_.height() + extra);
    // Equal minimum and maximum sizes mean a fixed-size window, whose size only setFixedSize can
    // change.
    if (minimumSize() == maximumSize())
        setFixedSize(size);
    else
        resize(size);

    // The message shows from its first line.
    messageArea_->SetText(WithLineFeeds(messageText));
    messageArea_->verticalScrollBar()->setValue(0);
}

void MessageDialog::SetConfirmingCaption(const QString& caption) {
    PushButton* confirming = DefaultButton();
    PushButton* cancel = CancelButton();
    if (confirming == nullptr || cancel == nullptr) return;
    const QRect ok = confirming->Bounds();
    const QRect other = cancel->Bounds();
    // A rectangle's right() is its last pixel, hence the -1 and +1. Example: OK at 316, 72 wide
    // (right 387), and Cancel at 232, 72 wide (right 303), give a gap of 12 and a widest of 388 -
    // (20 + 72 + 12) = 284.
    const int gap = ok.left() - other.right() - 1;
    const int widest = ok.right() + 1 - (kRowLeft + other.width() + gap);
    // On one line: its line ends show as spaces.
    const QString oneLine = WithLineFeeds(caption).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int width = std::max(ok.width(), confirming->WidthFor(oneLine));
    // A caption too wide for the row leaves the caption and both buttons unchanged.
    if (width > widest) return;
    confirming->SetCaption(oneLine);
    // The confirming button keeps its right edge and grows leftwards, and Cancel shifts by the
    // same amount. Example: width 120 puts OK at 268 and Cancel at 184.
    confirming->SetBounds(QRect(ok.right() + 1 - width, ok.top(), width, ok.height()));
    cancel->SetBounds(other.translated(confirming->Left() - ok.left(), 0));
}

QString MessageDialog::Message() const {
    // The constructor ensures one of the two message controls exists, so the label is used when
    // there is no area.
    return messageArea_ != nullptr ? messageArea_->toPlainText() : messageLabel_->Text();
}
