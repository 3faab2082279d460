/*
 * Tests WindowUtils' message functions through the test message seam, where each question is
 * recorded as a MessageRequest instead of being shown, and queued answers stand in for the user's
 * choice. Each case clears the recorded requests first, so counts start at zero. RepeatConfirmMsg
 * keeps its last answer in the shared RepeatConfirmState, so a case resets it with
 * InitRepeatConfirm before relying on it. A confirm question needs an answer queued before the
 * call, or the seam reports a failure.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/MessageSeam.h"
#include "framework/TestSeams.h"
#include "framework/WindowUtils.h"
#include "support/TestSupport.h"

using framework::MessageKind;
using framework::MessageRequest;
using framework::TestMessages;

using WindowUtilsTest = testsupport::SeamTest;

// Every function records exactly one request with the given heading and message and default button
// 0; only the confirm kinds have a cancel button, at index 1 ("No"), while Error and Note use -1.
TEST_F(WindowUtilsTest, EachFunctionAsksItsOwnKindOfQuestion) {
    struct Case {
        const char* name;
        std::function<void()> call;
        MessageKind kind;
        QString title;
        QStringList buttons;
        int cancel;
    };
    const QString h = QStringLiteral("Heading"), m = QStringLiteral("Message");
    const QStringList yesNo = {"Yes", "No"};
    // The confirm lambdas queue their answer inside the call, because a question asked without one
    // is reported as a failure.
    const Case cases[] = {
        {"ErrorMsg", [&] { WindowUtils::ErrorMsg(h, m); }, MessageKind::Error, "Error", {"OK"}, -1},
        {"NoteMsg", [&] { WindowUtils::NoteMsg(h, m); }, MessageKind::Note, "Note", {"OK"}, -1},
        {"ConfirmMsg", [&] { TestMessages().QueueAnswer("Yes"); WindowUtils::ConfirmMsg(h, m); },
         MessageKind::Confirm, "Confirm", yesNo, 1},
        {"RepeatConfirmMsg", [&] { TestMessages().QueueAnswer("No"); WindowUtils::RepeatConfirmMsg(h, m); },
         MessageKind::RepeatConfirm, "Confirm", {"Yes", "No", "Yes to All", "No to All"}, 1},
    };
    for (const Case& c : cases) {
        // Without clearing, the requests from earlier cases would remain and the size check of 1
        // would fail.
        TestMessages().ClearRecorded();
        c.call();
        ASSERT_EQ(TestMessages().Requests().size(), 1) << c.name;
        const MessageRequest& r = TestMessages().Requests()[0];
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.title, c.title) << c.name;
        EXPECT_EQ(r.heading, h) << c.name;
        EXPECT_EQ(r.message, m) << c.name;
        EXPECT_EQ(r.buttons, c.buttons) << c.name;
        EXPECT_EQ(r.defaultButton, 0) << c.name;
        EXPECT_EQ(r.cancelButton, c.cancel) << c.name;
    }
}

TEST_F(WindowUtilsTest, ConfirmIsTrueOnlyForYes) {
    TestMessages().QueueAnswer(QStringLiteral("Yes"));
    EXPECT_TRUE(WindowUtils::ConfirmMsg(QStringLiteral("Delete?"), QString()));
    TestMessages().QueueAnswer(QStringLiteral("No"));
    EXPECT_FALSE(WindowUtils::ConfirmMsg(QStringLiteral("Delete?"), QString()));
}

TEST_F(WindowUtilsTest, RepeatConfirmAsksUntilAnAnswerForAll) {
    struct Case {
        const char* name;
        QStringList answers;    // given to the questions that are asked
        QList<bool> results;    // of consecutive calls
        int asked;
        QString state;
    };
    // Traced for "Yes, then No to All": call 0 asks and gets Yes (true), call 1 asks and gets No
    // to All (false), and call 2 asks nothing and returns false, so asked is 2.
    const Case cases[] = {
        {"Yes then No", {"Yes", "No"}, {true, false}, 2, "No"},
        {"No then Yes", {"No", "Yes"}, {false, true}, 2, "Yes"},
        {"Yes to All", {"Yes to All"}, {true, true, true}, 1, "Yes to All"},
        {"No to All", {"No to All"}, {false, false, false}, 1, "No to All"},
        {"Yes, then No to All", {"Yes", "No to All"}, {true, false, false}, 2, "No to All"},
    };
    for (const Case& c : cases) {
        // The stored state must be reset first, or a "to All" answer from the previous case would
        // answer this case's questions without asking.
        WindowUtils::InitRepeatConfirm();
        TestMessages().ClearRecorded();
        for (const QString& answer : c.answers) TestMessages().QueueAnswer(answer);
        QList<bool> results;
        for (int i = 0; i < c.results.size(); ++i)
            results.append(WindowUtils::RepeatConfirmMsg(QStringLiteral("Replace?"), QString::number(i)));
        EXPECT_EQ(results, c.results) << c.name;
        EXPECT_EQ(TestMessages().Requests().size(), c.asked) << c.name;
        EXPECT_EQ(WindowUtils::RepeatConfirmState, c.state) << c.name;
    }
}

TEST_F(WindowUtilsTest, InitRepeatConfirmAsksAgainAfterAnAnswerForAll) {
    TestMessages().QueueAnswer(QStringLiteral("Yes to All"));
    EXPECT_TRUE(WindowUtils::RepeatConfirmMsg(QStringLiteral("Replace?"), QString()));
    // This call is answered from the stored "Yes to All" without asking, which is why only two
    // requests are counted at the end.
    EXPECT_TRUE(WindowUtils::RepeatConfirmMsg(QStringLiteral("Replace?"), QString()));
    WindowUtils::InitRepeatConfirm();
    EXPECT_TRUE(WindowUtils::RepeatConfirmState.isEmpty());
    TestMessages().QueueAnswer(QStringLiteral("No"));
    EXPECT_FALSE(WindowUtils::RepeatConfirmMsg(QStringLiteral("Replace?"), QString()));
    EXPECT_EQ(TestMessages().Requests().size(), 2);
}

// With no answer queued, the seam reports one failure, caught by the capture, and the call counts
// as "No", which also becomes the stored state.
TEST_F(WindowUtilsTest, AnUnansweredRepeatConfirmFailsAndCountsAsNo) {
    testsupport::FailureCapture capture;
    EXPECT_FALSE(WindowUtils::RepeatConfirmMsg(QStringLiteral("Replace?"), QString()));
    EXPECT_EQ(capture.Failures().size(), 1);
    EXPECT_EQ(WindowUtils::RepeatConfirmState, "No");
}
