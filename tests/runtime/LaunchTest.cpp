#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <sys/stat.h>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "framework/TestSeams.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"

using framework::FolderItem;
using framework::TestSystem;

using runtest::kCell;
using runtest::kRow;
using runtest::Table;

namespace {

const QString kNotFound = QStringLiteral(
    "Launch Program has issues | wndQuestionnaire.LaunchProgram: could not find a program or shortcut named ");

// A test run's window on a document of one section, in a folder that holds
// programs, documents, folders, links, a pipe and the questionnaire's own files
// (its lock among them, as while an editor has the folder open).
class LaunchTest : public runtest::RunWindowFixture {
protected:
    void SetUp() override {
        RunWindowFixture::SetUp();
        doc = std::make_unique<qDoc>();
        doc->Settings->SetValue("RandomVariables", "tool" + kCell + "cam,1");
        folder = doc->location;
        root = QFileInfo(folder.Path()).canonicalFilePath();
        for (const char* file : {"form.qdx", "undo_3.qdx", "Timer", "Timer Pro", "cam.sh", "Data/run.sh",
                                 "Tools/viewer.sh", "Images/a.png", "Undo Files/undo_1.qdx", ".form.qdx.lock"})
            WriteBytes(FolderItem(root + "/" + file), "#!/bin/sh\n");
        WriteBytes(Root().Child("outside.sh"), "#!/bin/sh\n");
        for (const char* sub : {"Timing", "Cam"}) QDir(root).mkdir(sub);
        const QList<std::pair<QString, QString>> links = {
            {"inside-link", root + "/cam.sh"},     {"outside-link", Root().Child("outside.sh").Path()},
            {"data-link", root + "/Data/run.sh"}, {"form-link", root + "/form.qdx"},
            {"dangling-link", root + "/gone"},    {"Tools-out", Root().Path()}};
        for (const auto& [name, target] : links) ASSERT_TRUE(QFile::link(target, root + "/" + name));
        ASSERT_EQ(mkfifo(QFile::encodeName(root + "/fifo").constData(), 0600), 0);

        OpenWindow();
        window->Run().StartAt(0);
    }
    void TearDown() override {
        window.reset();
        doc->Close();
        RunWindowFixture::TearDown();
    }

    void Set(const QString& key, const QString& value) { doc->Sections[0]->GetSettings()->SetValue(key, value); }

    // What a build of the section launched and told, and forgets both.
    QStringList Launched() {
        QStringList out;
        for (const QString& call : TestSystem().Calls()) out << QString(call).replace(root, "<doc>");
        TestSystem().ClearCalls();
        for (const QString& message : TakeMessages()) out << message;
        return out;
    }

    FolderItem folder;
    QString root;
};

} // namespace

TEST_F(LaunchTest, TheExactNameComesFirstThenTheFirstRegularFileWhoseNameBeginsWithIt) {
    struct Case {
        const char* setting;
        QStringList expected;
    };
    const Case cases[] = {
        {"", {}},
        {"Timer", {"LaunchFile <doc>/Timer"}},        // before "Timer Pro"
        {"timer p", {"LaunchFile <doc>/Timer Pro"}},  // letter case ignored
        {"Tim", {"LaunchFile <doc>/Timer"}},          // the first in the listing
        {"cam", {"LaunchFile <doc>/cam.sh"}},         // the folder "Cam" is passed over
        {"Tools/view", {"LaunchFile <doc>/Tools/viewer.sh"}},
        {"ins", {"LaunchFile <doc>/cam.sh"}},         // a link to a file of the folder
        {"<tool>.sh", {"LaunchFile <doc>/cam.sh"}},   // a random variable
        // Nothing that may be launched.
        {"Timer Pro Max", {kNotFound + "Timer Pro Max"}},
        {"Timing", {kNotFound + "Timing"}},
        {"fifo", {kNotFound + "fifo"}},
        {"outside", {kNotFound + "outside"}},
        {"dangling", {kNotFound + "dangling"}},
        {"Tools-out/outside.sh", {kNotFound + "Tools-out/outside.sh"}},
        {"../outside.sh", {kNotFound + "../outside.sh"}},
        {"/bin/sh", {kNotFound + "/bin/sh"}},
        // The questionnaire's own files, and links to them.
        {"form", {kNotFound + "form"}},
        {"undo", {kNotFound + "undo"}},
        {".form", {kNotFound + ".form"}},  // the lock of an editor that has the folder open
        {"Da", {kNotFound + "Da"}},
        {"Data/run", {kNotFound + "Data/run"}},
        {"Images/a", {kNotFound + "Images/a"}},
        {"Undo Files/undo_1.qdx", {kNotFound + "Undo Files/undo_1.qdx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Set("LaunchProgram", c.setting);
        window->Run().LaunchProgram();
        EXPECT_EQ(Launched(), c.expected);
    }
}

TEST_F(LaunchTest, AnAnswerIsNeverPartOfTheNameAndAFailedLaunchIsTold) {
    window->Run().Results()->SetValue("q", "Text=Timer");
    Set("LaunchProgram", "<q>");
    window->Run().LaunchProgram();
    EXPECT_EQ(Launched(), QStringList{kNotFound + "<q>"});

    TestSystem().SetLaunchSucceeds(false);
    Set("LaunchProgram", "Timer");
    window->Run().LaunchProgram();
    EXPECT_EQ(Launched(), (QStringList{"LaunchFile <doc>/Timer",
                                       "Launch Program has issues | wndQuestionnaire.LaunchProgram: could not launch Timer"}));
}

TEST_F(LaunchTest, EachBuildOfAnIteratingSectionLaunchesTheProgramItsRowNames) {
    Set("Iterate", "TRUE");
    Set("NumberOfIterations", "3");
    Set("IterationOrder", "In Order");
    Set("IterationData", "prog" + kRow + "Timer" + kRow + "cam" + kRow + "nothing");
    Set("LaunchProgram", "<row.prog>");
    for (int i = 0; i < 3; ++i) {
        window->Run().StartAt(0);
        window->BuildSection(i);
    }
    EXPECT_EQ(Launched(), (QStringList{"LaunchFile <doc>/Timer", "LaunchFile <doc>/cam.sh", kNotFound + "nothing"}));
    // A failed lookup leaves the page to be built all the same.
    EXPECT_EQ(window->Run().CurrentIteration(), 2);
    EXPECT_GE(window->Run().TimeSectionStarted(), 0);
}
