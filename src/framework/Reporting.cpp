/*
 * Shows a Report's notices through the message functions and builds Answerers that show what the
 * report has gathered before each question.
 */
#include "framework/Reporting.h"

#include "framework/WindowUtils.h"

namespace WindowUtils {

void ShowReport(framework::Report& report) {
    // Read as a constant: an empty list read otherwise would be given room.
    const QList<framework::Notice> notices = report.Take();
    for (const framework::Notice& notice : notices) {
        if (notice.kind == framework::Notice::Kind::Note)
            NoteMsg(notice.heading, notice.message);
        else
            ErrorMsg(notice.heading, notice.message);
    }
}

framework::Answerer Confirming(framework::Report& report) {
    // The lambda holds report by reference, so report must outlive every use of the answerer.
    return [&report](const framework::Question& question) {
        ShowReport(report);
        return ConfirmMsg(question.heading, question.message);
    };
}

framework::Answerer RepeatConfirming(framework::Report& report) {
    // Called once when the answerer is made, not for each question, so one series covers all of
    // its questions.
    InitRepeatConfirm();
    return [&report](const framework::Question& question) {
        ShowReport(report);
        return RepeatConfirmMsg(question.heading, question.message);
    };
}

} // namespace WindowUtils
