#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QFont;
class QPlainTextEdit;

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

// How much of a heading and of a message is shown: a message that lists a
// problem for each record of a damaged file may run to millions of characters,
// which no dialog can lay out in reasonable time and nobody reads. A dialog
// shows a heading in kHeadingLines lines at most, also where its lines wrap.
constexpr int kHeadingLines = 3;
constexpr int kHeadingCharacters = 200;
constexpr int kMessageLines = 40;
constexpr int kMessageCharacters = 4000;

// Whether c ends a line of a message: CR, LF, NEL (U+0085), or the line or
// paragraph separator (U+2028, U+2029). CR LF is one line end.
bool IsLineEnd(QChar c);
// text with each of its line ends (CR LF as one) an LF.
QString WithLineFeeds(const QString& text);

// text as it is when it has at most maxLines lines (each line end ends one)
// and at most maxCharacters characters. Otherwise its first lines, as many as
// both limits allow with room for a last line "… and N more lines." when whole
// lines are left out; a line cut short ends with "…", and is never cut between
// the two halves of a character. The result is within both limits, so
// bounding it again changes nothing.
QString BoundedText(const QString& text, int maxLines, int maxCharacters);
// The request with its heading and message bounded.
MessageRequest BoundedRequest(const MessageRequest& request);

// What a label that wraps between words is to show of text at width in
// font, in maxLines lines at most: text itself, its line ends as LF, when it
// shows so. Otherwise its lines joined by LF, each as wide as width at most: a
// line breaks at each line end, between words where it can and anywhere else
// where it must, though never inside a character, and the spaces where it
// breaks are left out. When text needs more than maxLines lines, the last
// shows as much of the rest as fits, its line ends as spaces, and ends with
// "…" where it is cut.
QString ShownText(const QString& text, const QFont& font, int width, int maxLines);

// Makes text, a message's text area, look like a label: read-only, on the
// window's colour, without a frame or a horizontal scroll bar. It wraps between
// words where it can and anywhere where it must, scrolls up and down as needed,
// and its text can be selected and copied.
void ShowAsMessageText(QPlainTextEdit& text);

// Every message and question to the user goes through the installed seam.
class MessageSeam {
public:
    virtual ~MessageSeam();

    // Shows the request, its heading and message bounded by BoundedRequest, and
    // waits for an answer: the caption of the button pushed. Every message
    // reaches its dialog (or a test's record) through here.
    QString Ask(const MessageRequest& request);

    // The installed seam; a RealMessages until another is installed.
    static MessageSeam& Get();
    // Replaces the installed seam; nullptr installs a RealMessages.
    static void Install(std::unique_ptr<MessageSeam> seam);

protected:
    // Shows a request whose texts are bounded already.
    virtual QString Show(const MessageRequest& request) = 0;
};

// A plain modal dialog: title, bold heading, message and the buttons in order.
// The message wraps anywhere, within a width of its own, and scrolls when it is
// taller than the dialog shows at once.
class RealMessages : public MessageSeam {
protected:
    QString Show(const MessageRequest& request) override;
};

} // namespace framework
