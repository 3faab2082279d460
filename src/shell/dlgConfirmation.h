#pragma once

#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/Window.h"

// The confirmation dialog: a question picture, a bold heading, a wrapped message,
// a confirming button "OK" (default; its caller gives it the heading as caption)
// and "Cancel" (the cancel button: Escape and the close box). Confirmed is True
// only after the confirming button; "Cancel", Escape and the close box leave it
// False.
class dlgConfirmation : public framework::Window {
public:
    explicit dlgConfirmation(QWidget* parent = nullptr);

    void btnOK_Action();
    void btnCancel_Action();

    bool Confirmed = false;

    // Controls, in creation and tab order.
    framework::PushButton* btnOK;
    framework::PushButton* btnCancel;
    framework::ImageWell* theIcon;
    framework::Label* txtMessage;
    framework::Label* txtHeading;
};
