/*
 * Builds a MessageRequest for each kind of message and passes it to the installed MessageSeam,
 * turning the returned button caption into a result. RepeatConfirmMsg keeps the last answer in a
 * shared string, so a series starts with InitRepeatConfirm, and later questions skip the dialog
 * once that answer contains "All".
 */
#include "framework/WindowUtils.h"

#include "framework/MessageSeam.h"

using framework::MessageKind;
using framework::MessageRequest;
using framework::MessageSeam;

namespace WindowUtils {

QString RepeatConfirmState;

namespace {

QString Ask(MessageKind kind, const QString& title, const QString& heading, const QString& message,
            const QStringList& buttons, int defaultButton, int cancelButton) {
    MessageRequest request;
    request.kind = kind;
    request.title = title;
    request.heading = heading;
    request.message = message;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.cancelButton = cancelButton;
    return MessageSeam::Get().Ask(request);
}

} // namespace

void ErrorMsg(const QString& heading, const QString& message) {
    Ask(MessageKind::Error, QStringLiteral("Error"), heading, message, {QStringLiteral("OK")}, 0, -1);
}

void NoteMsg(const QString& heading, const QString& message) {
    Ask(MessageKind::Note, QStringLiteral("Note"), heading, message, {QStringLiteral("OK")}, 0, -1);
}

bool ConfirmMsg(const QString& heading, const QString& message) {
    const QString answer = Ask(MessageKind::Confirm, QStringLiteral("Confirm"), heading, message,
                               {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
    return answer == QLatin1String("Yes");
}

bool RepeatConfirmMsg(const QString& heading, const QString& message) {
    // Both "Yes to All" and "No to All" contain "All"; once either is stored, no dialog appears
    // until InitRepeatConfirm clears it.
    if (!RepeatConfirmState.contains(QStringLiteral("All"))) {
        const QStringList buttons = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Yes to All"),
                                     QStringLiteral("No to All")};
        RepeatConfirmState =
            Ask(MessageKind::RepeatConfirm, QStringLiteral("Confirm"), heading, message, buttons, 0, 1);
    }
    // Matches "Yes" and "Yes to All"; any other returned text, such as "No to All", counts as no.
    return RepeatConfirmState.contains(QLatin1String("Yes"));
}

void InitRepeatConfirm() { RepeatConfirmState.clear(); }

} // namespace WindowUtils
