#pragma once

#include "shell/DesignedDialog.h"

// The confirmation dialog: a question picture, a bold heading, a wrapped message,
// a confirming button "OK" (default; its caller gives it the heading as caption)
// and "Cancel" (Escape). Confirmed is True only after the confirming button;
// "Cancel", Escape and the close box leave it False.
class dlgConfirmation : public DesignedDialog {
public:
    explicit dlgConfirmation(QWidget* parent = nullptr);

    void btnOK_Action();
    void btnCancel_Action();

    bool Confirmed = false;

    // Controls, in creation and tab order.
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QLabel* theIcon;
    QLabel* txtMessage;
    QLabel* txtHeading;
};
