#pragma once

#include "shell/DesignedDialog.h"

class QLineEdit;

// The window that asks for a section's password: a picture, a message, a masked
// field and the buttons "OK" (Return) and "Cancel" (Escape). It only collects one
// entry a showing and tells how it was left; the caller decides whether the entry
// is right, empties the field and may show the window again. It has no close
// box; closing it by other means counts as Cancel.
class wndPassword : public DesignedDialog {
public:
    explicit wndPassword(QWidget* parent = nullptr);

    void btnOK_Action();
    void PushButton1_Action();

    // Set by Cancel and never set back.
    bool Cancelled = false;

    // Controls, in creation and tab order.
    QLabel* txtMessage;
    QPushButton* btnOK;
    QPushButton* PushButton1;
    QLineEdit* edtPassword;
    QLabel* theIcon;

protected:
    void ClosedWithoutButton() override;
    // Every showing starts with the typing in the password field.
    void showEvent(QShowEvent* event) override;
};
