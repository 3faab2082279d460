#pragma once

#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/Window.h"

// The question asked before an editor window with unsaved changes closes:
// "Do you want to save the changes to <windowTitle>?", answered "Save", "Cancel"
// or "Don't Save". Escape, or closing the question without an answer, is
// "Cancel"; only "Don't Save" discards. Asked through the message seam, which
// shows it in the sheet below.
QString SaveChangesQuestion(const QString& windowTitle);

// The sheet an editor window lowers over itself before it closes with unsaved
// changes. ButtonChosen is the caption of the button pushed: "Save" (Return),
// "Cancel" or "Don't Save". Escape, or closing the sheet, is "Cancel": only
// "Don't Save" discards. The sheet saves and closes nothing itself.
class wndSaveChanges : public framework::Window {
public:
    explicit wndSaveChanges(QWidget* parent = nullptr);

    void btnSave_Action();
    void btnCancel_Action();
    void btnDiscard_Action();

    QString ButtonChosen;

    // Controls, in creation and tab order.
    framework::Label* ExitMessage;
    framework::PushButton* btnSave;
    framework::PushButton* btnCancel;
    framework::PushButton* btnDiscard;
    framework::ImageWell* ImageWell1;

private:
    void Choose(const QString& caption);
};
