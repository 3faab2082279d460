#pragma once

#include <QPixmap>
#include <QString>

#include "framework/Window.h"

namespace framework {
class ImageWell;
class Label;
class PushButton;
class TextArea;
} // namespace framework

// What makes one of the message dialogs: its window class (the modal seam's
// scripts know the dialog by it), its design, and the picture it shows. The
// design's records bind the controls that show the picture, the heading and
// the message (MessageDialog::PictureWell and the others).
struct MessageDesign {
    QString className;
    framework::WindowDesign window;
    // The picture the image well shows from the start.
    QPixmap (*picture)() = nullptr;
    // The close box closes the dialog without an answer, instead of pushing the
    // cancel button.
    bool closeAnswersNothing = false;
};

// The designs of the four message dialogs.
//
// The error and note dialog: a picture, a bold heading, a message and one button
// "OK" (the default button; there is no cancel button, so Escape does nothing).
// Titled "Error" with the picture qdx_error; a note changes the title to "Note"
// and the picture to qdx_note.
namespace dlgError {
MessageDesign Design();
}
// The confirmation: a question picture, a bold heading, a message, a confirming
// button "OK" (default; its caller gives it the heading as caption) and "Cancel"
// (the cancel button: Escape and the close box).
namespace dlgConfirmation {
MessageDesign Design();
}
// The question asked over a series of like things: "Yes" (default), "No" (the
// cancel button: Escape), "Yes to All" and "No to All". The close box answers
// nothing.
namespace dlgRepeatConfirmation {
MessageDesign Design();
}
// The sheet an editor window lowers over itself before it closes with unsaved
// changes: "Save" (Return), "Cancel" and "Don't Save". Only "Cancel" is the
// cancel button, so Escape, or closing the sheet, never discards. No heading;
// the question is a label whose design text stands until the caller replaces it.
namespace wndSaveChanges {
MessageDesign Design();
}

// A message dialog, built from one of the designs above: a picture, a heading
// and a message beside it, and a row of buttons. Each button only hides the
// dialog, which ends its modal showing, and leaves itself as the answer; the
// caller reads the answer and acts on it.
//
// Every text can be read whatever its length, and the dialog stays small: the
// heading wraps, anywhere where a word is wider than its place, over
// kHeadingLines lines at most, the last cut short with "…" when more is left;
// when it needs more lines than its place has, the dialog grows by as much and
// moves the message and the buttons down. The message scrolls. (The message
// seam has bounded both texts before they get here: a damaged file's list of
// problems shows its first lines and how many more there are.)
class MessageDialog : public framework::Window {
public:
    explicit MessageDialog(const MessageDesign& design, QWidget* parent = nullptr);

    // What the records of a design bind: the image well; the bold heading,
    // bound by a dialog that has one; and the message, a read-only text area
    // that looks like a label (it scrolls, and its text can be selected and
    // copied), or a label.
    static framework::MemberOf<framework::ImageWell> PictureWell();
    static framework::MemberOf<framework::Label> Heading();
    static framework::MemberOf<framework::TextArea> MessageArea();
    static framework::MemberOf<framework::Label> MessageLabel();

    // Fills the heading and the message and sizes the dialog for the heading.
    // Line ends of either may be CR, LF, CR LF, NEL, U+2028 or U+2029. Without
    // a heading in the design, the message replaces the label's text, wrapped
    // as the heading is, in as many lines as the label's place holds.
    void SetTexts(const QString& heading, const QString& message);
    // Gives the default button a caption on one line (its line ends as
    // spaces), widening the button to the left (and moving the cancel button
    // along) as far as the caption needs. A caption wider than the button row
    // can hold leaves the button as it is.
    void SetConfirmingCaption(const QString& caption);

    // The message as shown, lines separated by LF.
    QString Message() const;
    framework::ImageWell* Picture() const { return picture_; }

    // The button pushed, nullptr while none was.
    framework::PushButton* Pushed() const { return pushed_; }
    // The design caption of the button pushed ("OK", "Yes to All", "Don't Save"),
    // whatever caption it showed; empty while none was pushed.
    QString Answer() const;
    // The default button was pushed (the confirming button of a confirmation).
    bool Confirmed() const;

protected:
    bool Event_CancelClose() override;

private:
    void Push(framework::PushButton* button);

    QSize designSize_;
    bool closeAnswersNothing_;
    framework::ImageWell* picture_ = nullptr;
    framework::Label* heading_ = nullptr;
    framework::TextArea* messageArea_ = nullptr;
    framework::Label* messageLabel_ = nullptr;
    framework::PushButton* pushed_ = nullptr;
};
