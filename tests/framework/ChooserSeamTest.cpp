#include <gtest/gtest.h>

#include "framework/ChooserSeam.h"
#include "framework/RuntimeException.h"
#include "framework/TestSeams.h"
#include "support/TestSupport.h"

using namespace framework;
using testsupport::FailureCapture;

namespace {

using ChooserTest = testsupport::SeamTest;

TEST_F(ChooserTest, AnswersFromTheQueueInOrderAndRecordsEachRequest) {
    TestChooser().QueueFolder(FolderItem(QStringLiteral("/data/Study")));
    TestChooser().QueueCancel(ChooserKind::SaveFolder);
    EXPECT_EQ(ChooserSeam::Get().SaveFolder(QStringLiteral("Save As"), QStringLiteral("Untitled Folder")),
              FolderItem(QStringLiteral("/data/Study")));
    EXPECT_TRUE(ChooserSeam::Get().SaveFolder(QStringLiteral("Again"), QStringLiteral("x")).IsNil());
    ASSERT_EQ(TestChooser().Requests().size(), 2);
    EXPECT_EQ(TestChooser().Requests()[0].kind, ChooserKind::SaveFolder);
    EXPECT_EQ(TestChooser().Requests()[0].title, QStringLiteral("Save As"));
    EXPECT_EQ(TestChooser().Requests()[0].proposedName, QStringLiteral("Untitled Folder"));
    EXPECT_TRUE(TestChooser().QueuedAnswers().isEmpty());
}

TEST_F(ChooserTest, SelectFolderAnswersOnlyWithAnswersMeantForIt) {
    TestChooser().QueueSelectedFolder(FolderItem(QStringLiteral("/data/Study")));
    TestChooser().QueueCancel(ChooserKind::SelectFolder);
    TestChooser().QueueFolder(FolderItem(QStringLiteral("/data/Saved")));
    EXPECT_EQ(ChooserSeam::Get().SelectFolder(QStringLiteral("Open")), FolderItem(QStringLiteral("/data/Study")));
    EXPECT_TRUE(ChooserSeam::Get().SelectFolder(QStringLiteral("Run")).IsNil());
    {
        FailureCapture failures;
        EXPECT_TRUE(ChooserSeam::Get().SelectFolder(QStringLiteral("View")).IsNil());
        EXPECT_EQ(failures.Failures(),
                  QStringList({"The select folder chooser \"View\" found an answer queued for a save folder chooser"}));
    }
    EXPECT_EQ(TestChooser().QueuedAnswers(), QStringList({"save folder: /data/Saved"}));
    EXPECT_EQ(ChooserSeam::Get().SaveFolder(QStringLiteral("Save As"), QString()), FolderItem(QStringLiteral("/data/Saved")));
    ASSERT_EQ(TestChooser().Requests().size(), 4);
    EXPECT_EQ(TestChooser().Requests()[0].kind, ChooserKind::SelectFolder);
    EXPECT_EQ(TestChooser().Requests()[0].title, QStringLiteral("Open"));
}

TEST_F(ChooserTest, AnUnansweredChooserFailsTheTestAndCountsAsCancelled) {
    FailureCapture failures;
    EXPECT_TRUE(ChooserSeam::Get().SaveFolder(QStringLiteral("Save As"), QStringLiteral("Untitled Folder")).IsNil());
    EXPECT_EQ(failures.Failures(), QStringList({"Unanswered save folder chooser \"Save As\""}));
}

TEST_F(ChooserTest, UnusedAnswersAreListedAndForgottenByFreshSeams) {
    TestChooser().QueueFolder(FolderItem(QStringLiteral("/a")));
    TestChooser().QueueCancel(ChooserKind::SaveFolder);
    EXPECT_EQ(TestChooser().QueuedAnswers(), QStringList({"save folder: /a", "save folder: cancel"}));
    InstallTestSeams();
    EXPECT_TRUE(TestChooser().QueuedAnswers().isEmpty());
}

TEST_F(ChooserTest, TheTypedAccessorRefusesTheRealChooser) {
    ChooserSeam::Install(nullptr);
    EXPECT_THROW(TestChooser(), RuntimeException);
    InstallTestSeams();
    EXPECT_NO_THROW(TestChooser());
}

} // namespace
