#pragma once

#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/Window.h"

// The question asked over a series of like things: "Yes" (default), "No"
// (the cancel button: Escape), "Yes to All" and "No to All". ButtonPushed holds
// the caption of the button pushed; the close box answers nothing and leaves it
// empty. Heading and message can be read whatever their length, as in the
// error dialog.
class dlgRepeatConfirmation : public framework::Window {
public:
    explicit dlgRepeatConfirmation(QWidget* parent = nullptr);

    void btnYes_Action();
    void btnNo_Action();
    void btnYesToAll_Action();
    void btnNoToAll_Action();

    // Fills the heading and the message and sizes the dialog for the heading.
    void SetTexts(const QString& heading, const QString& message);

    QString ButtonPushed;

    // Controls, in creation and tab order.
    framework::PushButton* btnYes;
    framework::PushButton* btnNo;
    framework::ImageWell* theIcon;
    framework::TextArea* txtMessage;
    framework::Label* txtHeading;
    framework::PushButton* btnYesToAll;
    framework::PushButton* btnNoToAll;

protected:
    // The close box closes the window without an answer.
    bool Event_CancelClose() override { return false; }

private:
    void Answer(const QString& caption);
};
