/*
 * Stands in for message dialogs in tests: each request is recorded, then answered with the oldest
 * answer queued by QueueAnswer. Misuse goes to ReportTestFailure, and the request then gets its
 * ClosedAnswer.
 */
#include "framework/ScriptedMessages.h"

#include "framework/TestFailure.h"

namespace framework {

namespace {

QString Describe(const MessageRequest& request) {
    return QStringLiteral("\"%1\" (%2) with buttons [%3]")
        .arg(request.heading, request.message, request.buttons.join(QStringLiteral(", ")));
}

} // namespace

QString ScriptedMessages::Show(const MessageRequest& request) {
    requests_.append(request);
    if (answers_.isEmpty()) {
        // A request with no buttons gets the empty string that value(0) returns past the end.
        if (request.buttons.size() <= 1) return request.buttons.value(0);
        ReportTestFailure(QStringLiteral("Unanswered question: %1").arg(Describe(request)));
        return request.ClosedAnswer();
    }
    const QString answer = answers_.takeFirst();
    if (!request.buttons.contains(answer)) {
        ReportTestFailure(QStringLiteral("Queued answer \"%1\" is no button of %2").arg(answer, Describe(request)));
        return request.ClosedAnswer();
    }
    return answer;
}

void ScriptedMessages::QueueAnswer(const QString& caption) { answers_.append(caption); }

} // namespace framework
