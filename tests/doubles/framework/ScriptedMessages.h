#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "framework/MessageSeam.h"

namespace framework {

// Records every request and answers from a queue. With the queue empty a request
// with one button is answered with it; a request with more is a test failure and
// is answered as if the window had been closed. A queued answer that is none of
// the request's buttons is a test failure too.
class ScriptedMessages : public MessageSeam {
public:
    void QueueAnswer(const QString& caption);
    // Answers queued and not yet used.
    const QStringList& QueuedAnswers() const { return answers_; }

    const QList<MessageRequest>& Requests() const { return requests_; }
    // Forgets the recorded requests (not the queued answers).
    void ClearRecorded() { requests_.clear(); }

protected:
    // Records the request as the dialog would show it, its texts bounded.
    QString Show(const MessageRequest& request) override;

private:
    QList<MessageRequest> requests_;
    QStringList answers_;
};

} // namespace framework
