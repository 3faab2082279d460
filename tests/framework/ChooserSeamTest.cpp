/*
 * Tests ChooserSeam, through which the code asks the person for folders and files. With test seams
 * installed, TestChooser answers each request from a queue of answers in order and records the
 * kind, title and proposed name of every request. An answer meant for another kind of chooser, or
 * an empty queue, makes the request fail the test through FailureCapture and return nil, as a
 * cancel would. InstallTestSeams puts a fresh test chooser in place, so answers left over from one
 * test are forgotten. Installing nullptr brings back the real file dialog, which one test drives
 * from inside its own event loop.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "framework/ChooserSeam.h"
#include "framework/FileType.h"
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
    // The second request takes the queued cancel, which shows up as a nil folder.
    EXPECT_TRUE(ChooserSeam::Get().SaveFolder(QStringLiteral("Again"), QStringLiteral("x")).IsNil());
    // Both requests are recorded, the cancelled one included.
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
    // The cancel that was queued for a select folder chooser answers this request.
    EXPECT_TRUE(ChooserSeam::Get().SelectFolder(QStringLiteral("Run")).IsNil());
    {
        // Collects the failures reported while it lives, so that the expected failure can be
        // compared instead of failing this test.
        FailureCapture failures;
        EXPECT_TRUE(ChooserSeam::Get().SelectFolder(QStringLiteral("View")).IsNil());
        EXPECT_EQ(failures.Failures(),
                  QStringList({"The select folder chooser \"View\" found an answer queued for a save folder chooser"}));
    }
    // The mismatched answer is not consumed and still heads the queue for the save folder chooser.
    EXPECT_EQ(TestChooser().QueuedAnswers(), QStringList({"save folder: /data/Saved"}));
    EXPECT_EQ(ChooserSeam::Get().SaveFolder(QStringLiteral("Save As"), QString()), FolderItem(QStringLiteral("/data/Saved")));
    // Four requests are recorded: three select folder ones, the failed one included, and the save.
    ASSERT_EQ(TestChooser().Requests().size(), 4);
    EXPECT_EQ(TestChooser().Requests()[0].kind, ChooserKind::SelectFolder);
    EXPECT_EQ(TestChooser().Requests()[0].title, QStringLiteral("Open"));
}

TEST_F(ChooserTest, AnUnansweredChooserFailsTheTestAndCountsAsCancelled) {
    FailureCapture failures;
    EXPECT_TRUE(ChooserSeam::Get().SaveFolder(QStringLiteral("Save As"), QStringLiteral("Untitled Folder")).IsNil());
    // With an empty queue, the request is reported as unanswered and returns nil, as a cancel
    // would.
    EXPECT_EQ(failures.Failures(), QStringList({"Unanswered save folder chooser \"Save As\""}));
}

TEST_F(ChooserTest, UnusedAnswersAreListedAndForgottenByFreshSeams) {
    TestChooser().QueueFolder(FolderItem(QStringLiteral("/a")));
    TestChooser().QueueCancel(ChooserKind::SaveFolder);
    EXPECT_EQ(TestChooser().QueuedAnswers(), QStringList({"save folder: /a", "save folder: cancel"}));
    InstallTestSeams();
    EXPECT_TRUE(TestChooser().QueuedAnswers().isEmpty());
}

// The names of the files a file dialog lists in its folder.
QStringList Listed(QFileDialog& dialog) {
    // The dialog's list view is found by its object name; without it, or without its model, the
    // list is empty.
    const auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (view == nullptr || view->model() == nullptr) return {};
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names.append(view->model()->index(row, 0, view->rootIndex()).data().toString());
    // The sort is case-sensitive, so capital letters come first: "CLIP2.MP4" sorts before
    // "clip.mov".
    names.sort();
    return names;
}

// The real open-file chooser, as the person sees it: among the files of a folder
// it lists those of the types it was given, starting with the first type, and
// every file once "All files" is chosen.
TEST_F(ChooserTest, TheRealOpenFileChooserListsTheFilesOfItsTypesAndOffersAllFiles) {
    // The registered types are kept and restored at the end, since Register changes a list that
    // outlives this test.
    const QList<FileType> before = FileTypes::All();
    // The extensions are separated by semicolons; the dialog's filter lists them as "*.mov *.mp4".
    FileTypes::Register({QStringLiteral("test/movie"), QStringLiteral(".mov;.mp4"), QStringLiteral("????"), QStringLiteral("????")});
    FileTypes::Register({QStringLiteral("test/sound"), QStringLiteral(".wav"), QStringLiteral("????"), QStringLiteral("????")});
    QTemporaryDir dir;
    // Two movies whose extensions differ in case, a sound, a text file of no registered type and a
    // file with no extension.
    for (const char* name : {"clip.mov", "CLIP2.MP4", "bell.wav", "notes.txt", "data"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // With no chooser installed, OpenFile shows the real dialog.
    ChooserSeam::Install(nullptr);
    QStringList filters, first, sounds, all;
    // OpenFile blocks in the modal dialog, so the checks are queued to run inside its event loop;
    // they collect the lists and then reject the dialog, which makes OpenFile return nil.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        filters = dialog->nameFilters();
        dialog->setDirectory(dir.path());
        // The first filter, test/movie, lists both clip.mov and CLIP2.MP4, so the extensions match
        // regardless of case.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Listed(*dialog).size() == 2; }, 10000));
        first = Listed(*dialog);
        dialog->selectNameFilter(QStringLiteral("test/sound (*.wav)"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Listed(*dialog).size() == 1; }, 10000));
        sounds = Listed(*dialog);
        dialog->selectNameFilter(QString::fromLatin1(FileTypes::kAllFilesFilter));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Listed(*dialog).size() == 5; }, 10000));
        all = Listed(*dialog);
        dialog->reject();
    });
    // The types are given in one string, separated by "; ", and become one filter each in that
    // order, followed by "All files (*)".
    EXPECT_TRUE(ChooserSeam::Get().OpenFile(QStringLiteral("Choose"), QStringLiteral("test/movie; test/sound")).IsNil());
    InstallTestSeams();
    FileTypes::Clear();
    for (const FileType& type : before) FileTypes::Register(type);
    EXPECT_EQ(filters, QStringList({"test/movie (*.mov *.mp4)", "test/sound (*.wav)", "All files (*)"}));
    EXPECT_EQ(first, QStringList({"CLIP2.MP4", "clip.mov"}));
    EXPECT_EQ(sounds, QStringList({"bell.wav"}));
    EXPECT_EQ(all, QStringList({"CLIP2.MP4", "bell.wav", "clip.mov", "data", "notes.txt"}));
}

TEST_F(ChooserTest, TheTypedAccessorRefusesTheRealChooser) {
    ChooserSeam::Install(nullptr);
    // The typed accessor throws when the real chooser is in place instead of a test one.
    EXPECT_THROW(TestChooser(), RuntimeException);
    InstallTestSeams();
    EXPECT_NO_THROW(TestChooser());
}

} // namespace
