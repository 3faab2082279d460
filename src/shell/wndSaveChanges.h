#pragma once

#include "shell/DesignedDialog.h"

// The sheet an editor window lowers over itself before it closes with unsaved
// changes. ButtonChosen is the caption of the button pushed: "Save" (Return),
// "Cancel" or "Don't Save". Escape, or closing the sheet, is "Cancel": only
// "Don't Save" discards. The sheet saves and closes nothing itself.
class wndSaveChanges : public DesignedDialog {
public:
    explicit wndSaveChanges(QWidget* parent = nullptr);

    void btnSave_Action();
    void btnCancel_Action();
    void btnDiscard_Action();

    QString ButtonChosen;

    // Controls, in creation and tab order.
    QLabel* ExitMessage;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnDiscard;
    QLabel* ImageWell1;

protected:
    void ClosedWithoutButton() override;

private:
    void Choose(const QString& caption);
};
