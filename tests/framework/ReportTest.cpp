/*
 * Checks how a Report gathers error and note entries without showing them, how Catching turns an
 * exception into one Error entry headed "Exception" whose message is built from a Failure, and how
 * the WindowUtils entry points show those entries. Every test reads what reached the message seam
 * through Shown. Shown renders each recorded request as a kind letter, heading and message joined
 * by bars, so a whole run of dialogs compares as one string list. Answerers from Confirming and
 * RepeatConfirming are checked to show the report's pending entries before each question.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "framework/MessageSeam.h"
#include "framework/Report.h"
#include "framework/Reporting.h"
#include "framework/RuntimeException.h"
#include "framework/TestSeams.h"
#include "framework/WindowUtils.h"
#include "support/TestSupport.h"

using framework::Failure;
using framework::MessageKind;
using framework::Notice;
using framework::Report;
using framework::TestMessages;

namespace {

using ReportTest = testsupport::SeamTest;

// The messages shown so far, each as kind, heading and message, and forgets them.
QStringList Shown() {
    QStringList out;
    for (const framework::MessageRequest& r : TestMessages().Requests())
        out.append(QString(r.kind == MessageKind::Error ? "E" : r.kind == MessageKind::Note ? "N" : "Q") + "|" + r.heading
                   + "|" + r.message);
    // Clearing here makes each call return only what was shown since the previous call, so a test
    // can check one step at a time.
    TestMessages().ClearRecorded();
    return out;
}

TEST_F(ReportTest, AReportShowsNothingUntilAnEntryPointShowsItInOrder) {
    Report report;
    report.Error("Load failed.", "one");
    report.Note("Cannot Open Picture", "two");
    report.Error("Damaged questionnaire file.", "three");
    // Adding entries touches no dialog: nothing has been recorded yet.
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
    ASSERT_EQ(report.Notices().size(), 3);
    EXPECT_EQ(report.Notices()[1], (Notice{Notice::Kind::Note, "Cannot Open Picture", "two"}));

    // ShowReport shows the entries in the order they were added and then empties the report, as
    // the next checks confirm.
    WindowUtils::ShowReport(report);
    EXPECT_EQ(Shown(), QStringList({"E|Load failed.|one", "N|Cannot Open Picture|two", "E|Damaged questionnaire file.|three"}));
    EXPECT_TRUE(report.IsEmpty());
    WindowUtils::ShowReport(report);  // shown once only
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(ReportTest, AnExceptionIsToldUnderExceptionWithTheOperationsName) {
    const struct {
        const char* name;
        Failure failure;
        std::function<void()> thrower;
        const char* message;
    } cases[] = {
        {"name alone", Failure("qDoc.PasteScrap."), [] { throw framework::RuntimeException("bad index"); },
         "qDoc.PasteScrap."},
        {"with text", Failure("qDoc.SaveForm.").WithText("\nNot saved."),
         [] { throw framework::RuntimeException("disk full"); }, "qDoc.SaveForm.\ndisk full\nNot saved."},
        {"with empty text", Failure("qDoc.LoadFromFolder.").WithText(), [] { throw framework::RuntimeException(); },
         "qDoc.LoadFromFolder.\n"},
        {"text if any, empty", Failure("wndOverview.Paste.").WithTextIfAny(), [] { throw framework::RuntimeException(); },
         "wndOverview.Paste."},
        {"text if any", Failure("wndOverview.Paste.").WithTextIfAny(), [] { throw std::runtime_error("what"); },
         "wndOverview.Paste.\nwhat"},
        {"no memory", Failure("op").WithText(), [] { throw std::bad_alloc(); }, "op\nThere was not enough memory."},
        {"unknown kind", Failure("qDoc.SaveForm.").WithText("\nNot saved."), [] { throw 7; }, "qDoc.SaveForm."},
    };
    // Each case uses a fresh report, so it holds only the one entry from its throw. The expected
    // messages show how a Failure builds its text: the name alone; with WithText, the exception's
    // text on a new line followed by the given suffix; WithText() with an empty exception still
    // adds the line break; WithTextIfAny adds the text only when there is some; bad_alloc gives a
    // fixed memory line; a thrown int keeps only the name and drops the suffix too.
    for (const auto& c : cases) {
        Report report;
        EXPECT_FALSE(report.Catching(c.failure, c.thrower)) << c.name;
        ASSERT_EQ(report.Notices().size(), 1) << c.name;
        EXPECT_EQ(report.Notices()[0], (Notice{Notice::Kind::Error, "Exception", c.message})) << c.name;
    }
    Report report;
    // Headed replaces the heading "Exception".
    EXPECT_FALSE(report.Catching(Failure("MediaUtils LoadImage").Headed("Exception."), [] { throw 1; }));
    EXPECT_EQ(report.Notices()[0].heading, "Exception.");
    // A plain string serves as the Failure; a body that returns normally gives true and adds no
    // entry, so the count stays 1.
    EXPECT_TRUE(report.Catching("fine", [] {}));
    EXPECT_EQ(report.Notices().size(), 1);
    // Catching only records into the report: none of these cases showed a dialog.
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

TEST_F(ReportTest, ReportingShowsTheFailureAtOnceAndGoesNoFurther) {
    bool after = false;
    // Unlike Catching, Reporting shows at once. The note from the body appears, then the error,
    // and the throw stops the body before after is set. The exception's own text is left out
    // because no WithText was given.
    EXPECT_FALSE(WindowUtils::Reporting("QuestionnaireUtils ViewData.", [&] {
        WindowUtils::NoteMsg("first", "shown before the failure");
        throw framework::NilObjectException("no viewer");
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(Shown(), QStringList({"N|first|shown before the failure", "E|Exception|QuestionnaireUtils ViewData."}));
    EXPECT_TRUE(WindowUtils::Reporting("nothing wrong", [&] { after = true; }));
    EXPECT_TRUE(after);
    EXPECT_TRUE(Shown().isEmpty());

    // A body given a report has it shown before the failure; a body with a value gives it, or the fallback.
    EXPECT_FALSE(WindowUtils::Reporting("wndOverview.Undo.", [&](Report& report) {
        report.Error("Load failed.", "noted first");
        throw std::runtime_error("then this");
    }));
    // The entry the body put in its report is shown ahead of the error for the throw.
    EXPECT_EQ(Shown(), QStringList({"E|Load failed.|noted first", "E|Exception|wndOverview.Undo."}));
    EXPECT_EQ(WindowUtils::Reporting("wndQuestionnaire.WordCount.", 0, [] { return 3; }), 3);
    // The body throws bad_alloc, so the fallback 0 comes back and the failure is shown under the
    // operation's name.
    EXPECT_EQ(WindowUtils::Reporting("wndQuestionnaire.WordCount.", 0, []() -> int { throw std::bad_alloc(); }), 0);
    EXPECT_EQ(Shown(), QStringList({"E|Exception|wndQuestionnaire.WordCount."}));
}

TEST_F(ReportTest, AnswerersShowWhatCameBeforeEachQuestionFirst) {
    Report report;
    // The answerer keeps the report and reads it only when a question is asked, so the error added
    // on the next line is still shown before the question.
    const framework::Answerer ask = WindowUtils::Confirming(report);
    report.Error("Copy failed.", "before the question");
    TestMessages().QueueAnswer("OK");  // the message comes first
    TestMessages().QueueAnswer("No");
    // Two answers are queued: OK is taken by the error shown first and No by the question, so ask
    // gives false.
    EXPECT_FALSE(ask({"Replace", "Replace it?"}));
    // An entry added after the question waits in the report until the next ShowReport.
    report.Error("Save failed.", "after the question");
    WindowUtils::ShowReport(report);
    EXPECT_EQ(Shown(), QStringList({"E|Copy failed.|before the question", "Q|Replace|Replace it?", "E|Save failed.|after the question"}));

    // A series: an answer for all answers the rest of it, and a new series asks again.
    WindowUtils::RepeatConfirmState = "Yes to All";
    // The leftover Yes to All in RepeatConfirmState does not answer this new series: its first
    // question is still asked.
    const framework::Answerer series = WindowUtils::RepeatConfirming(report);
    TestMessages().QueueAnswer("No to All");
    EXPECT_FALSE(series({"Rename Column", "a"}));
    // No to All from the first question answers this one without a dialog, so only one question is
    // recorded.
    EXPECT_FALSE(series({"Rename Column", "b"}));
    EXPECT_EQ(Shown(), QStringList({"Q|Rename Column|a"}));
    // A new series forgets the earlier No to All and asks again.
    const framework::Answerer again = WindowUtils::RepeatConfirming(report);
    TestMessages().QueueAnswer("Yes");
    EXPECT_TRUE(again({"Rename Column", "c"}));
    EXPECT_EQ(Shown(), QStringList({"Q|Rename Column|c"}));
}

} // namespace
