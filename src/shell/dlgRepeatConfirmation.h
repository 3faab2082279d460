#pragma once

#include "shell/DesignedDialog.h"

// The question asked over a series of like things: "Yes" (default), "No"
// (Escape), "Yes to All" and "No to All". ButtonPushed holds the caption of the
// button pushed; the close box leaves it empty.
class dlgRepeatConfirmation : public DesignedDialog {
public:
    explicit dlgRepeatConfirmation(QWidget* parent = nullptr);

    void btnYes_Action();
    void btnNo_Action();
    void btnYesToAll_Action();
    void btnNoToAll_Action();

    QString ButtonPushed;

    // Controls, in creation and tab order.
    QPushButton* btnYes;
    QPushButton* btnNo;
    QLabel* theIcon;
    QLabel* txtMessage;
    QLabel* txtHeading;
    QPushButton* btnYesToAll;
    QPushButton* btnNoToAll;

private:
    void Answer(const QString& caption);
};
