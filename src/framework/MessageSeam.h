#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace framework {

enum class MessageKind { Error, Note, Confirm, RepeatConfirm, SaveChanges, Other };

// One message shown to the person at the computer, with the buttons they may push.
struct MessageRequest {
    MessageKind kind = MessageKind::Other;
    QString title;   // the window's title
    QString heading; // shown bold above the message
    QString message;
    QStringList buttons;   // captions, in the order they are shown
    int defaultButton = 0; // index into buttons: answers Return
    int cancelButton = -1; // index into buttons, -1 for none: answers Escape

    // The answer when the window is closed without a button: the cancel button, or
    // if there is none the default button, or the empty text when neither exists.
    QString ClosedAnswer() const;
};

// Every message and question to the user goes through the installed seam.
class MessageSeam {
public:
    virtual ~MessageSeam();

    // Shows the request and waits for an answer: the caption of the button pushed.
    virtual QString Ask(const MessageRequest& request) = 0;

    // The installed seam; a RealMessages until another is installed.
    static MessageSeam& Get();
    // Replaces the installed seam; nullptr installs a RealMessages.
    static void Install(std::unique_ptr<MessageSeam> seam);
};

// A plain modal dialog: title, bold heading, message and the buttons in order.
class RealMessages : public MessageSeam {
public:
    QString Ask(const MessageRequest& request) override;
};

} // namespace framework
