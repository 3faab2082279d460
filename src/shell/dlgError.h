#pragma once

#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/Window.h"

// The error and note dialog: a picture, a bold heading, a message and one button
// "OK" (the default button; there is no cancel button, so Escape does nothing).
// Titled "Error" with the picture qdx_error by design; a note changes the title
// to "Note" and the picture to qdx_note.
//
// Every text can be read whatever its length: the heading wraps, and when it
// needs more lines than its place has, the dialog grows by as much and moves the
// message and the button down; the message is a read-only text that scrolls and
// can be selected and copied. (The message seam has bounded both texts before
// they get here: a damaged file's list of problems shows its first lines and
// how many more there are.)
class dlgError : public framework::Window {
public:
    explicit dlgError(QWidget* parent = nullptr);

    void btnOK_Action();

    // Fills the heading and the message and sizes the dialog for the heading.
    // Line ends of the message may be CR, LF or CR LF.
    void SetTexts(const QString& heading, const QString& message);
    // The message as shown, lines separated by LF.
    QString Message() const;

    // Controls, in creation and tab order.
    framework::PushButton* btnOK;
    framework::ImageWell* dialogIcon;
    framework::TextArea* txtMessage;
    framework::Label* txtHeading;
};
