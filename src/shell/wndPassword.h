#pragma once

#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/TextField.h"
#include "framework/Window.h"

// The window that asks for a section's password: a picture, a message, a masked
// field and the buttons "OK" (Return) and "Cancel" (Escape). It only collects one
// entry a showing and tells how it was left; the caller decides whether the entry
// is right, empties the field and may show the window again. It has no close
// box; closing it by other means pushes "Cancel".
class wndPassword : public framework::Window {
public:
    explicit wndPassword(QWidget* parent = nullptr);

    void btnOK_Action();
    void PushButton1_Action();

    // What was typed into the field, and emptying it for the next showing.
    QString Entry() const;
    void ClearEntry();

    // Set by Cancel and never set back.
    bool Cancelled = false;

    // Controls, in creation and tab order.
    framework::Label* txtMessage = nullptr;
    framework::PushButton* btnOK = nullptr;
    framework::PushButton* PushButton1 = nullptr;
    framework::TextField* edtPassword = nullptr;
    framework::ImageWell* theIcon = nullptr;

protected:
    // Every showing starts with the typing in the password field.
    void showEvent(QShowEvent* event) override;
};
