#pragma once

#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/Window.h"

// The confirmation dialog: a question picture, a bold heading, a message, a
// confirming button "OK" (default; its caller gives it the heading as caption)
// and "Cancel" (the cancel button: Escape and the close box). Confirmed is True
// only after the confirming button; "Cancel", Escape and the close box leave it
// False.
//
// Every text can be read, as in the error dialog: the heading wraps and the
// dialog grows to hold it; the message is a read-only text that scrolls. The
// confirming button widens to the left for a caption its width cannot show.
class dlgConfirmation : public framework::Window {
public:
    explicit dlgConfirmation(QWidget* parent = nullptr);

    void btnOK_Action();
    void btnCancel_Action();

    // Fills the heading and the message and sizes the dialog for the heading.
    void SetTexts(const QString& heading, const QString& message);
    // Gives the confirming button caption, widening the button to the left (and
    // moving "Cancel" along) as far as the caption needs. A caption wider than
    // the button row can hold leaves the button as it is, with "OK".
    void SetConfirmingCaption(const QString& caption);

    bool Confirmed = false;

    // Controls, in creation and tab order.
    framework::PushButton* btnOK;
    framework::PushButton* btnCancel;
    framework::ImageWell* theIcon;
    framework::TextArea* txtMessage;
    framework::Label* txtHeading;
};
