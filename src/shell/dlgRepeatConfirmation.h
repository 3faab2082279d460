#pragma once

#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/Window.h"

// The question asked over a series of like things: "Yes" (default), "No"
// (the cancel button: Escape), "Yes to All" and "No to All". ButtonPushed holds
// the caption of the button pushed; the close box answers nothing and leaves it
// empty.
class dlgRepeatConfirmation : public framework::Window {
public:
    explicit dlgRepeatConfirmation(QWidget* parent = nullptr);

    void btnYes_Action();
    void btnNo_Action();
    void btnYesToAll_Action();
    void btnNoToAll_Action();

    QString ButtonPushed;

    // Controls, in creation and tab order.
    framework::PushButton* btnYes;
    framework::PushButton* btnNo;
    framework::ImageWell* theIcon;
    framework::Label* txtMessage;
    framework::Label* txtHeading;
    framework::PushButton* btnYesToAll;
    framework::PushButton* btnNoToAll;

protected:
    // The close box closes the window without an answer.
    bool Event_CancelClose() override { return false; }

private:
    void Answer(const QString& caption);
};
