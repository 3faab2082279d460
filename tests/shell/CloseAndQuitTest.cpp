#include <QAction>
#include <QMenuBar>
#include <QMenu>
#include <QApplication>
#include <QShortcut>
#include <QTimer>

#include "framework/Application.h"
#include "framework/MenuBar.h"
#include "framework/MenuBarView.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "framework/MessageSeam.h"
#include "framework/SystemSeam.h"
#include "framework/TestSeams.h"
#include "shell/ShellFixture.h"
#include "shell/ShellWindows.h"
#include "shell/wndLauncher.h"

using framework::FolderItem;
using shelltest::ShellTest;

TEST_F(ShellTest, QuitAsksEveryEditorAndStopsAtTheFirstThatStaysOpen) {
    const FolderItem a = MakeQuestionnaire(QStringLiteral("A"));
    const FolderItem b = MakeQuestionnaire(QStringLiteral("B"));
    app().OpenDocument(a);
    app().OpenDocument(b);
    for (shelltest::LoggingEditor* editor : {editors_[0], editors_[1]}) editor->MyDoc->Dirty = true;
    TakeLog();

    framework::TestMessages().QueueAnswer(QStringLiteral("Don't Save"));  // B, in front
    framework::TestMessages().QueueAnswer(QStringLiteral("Cancel"));      // A
    EXPECT_FALSE(app().Quit());
    EXPECT_EQ(TakeLog(), QStringList{"close B"});
    EXPECT_EQ(EditorTitles(), QStringList{"A"});
    EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());

    framework::TestMessages().QueueAnswer(QStringLiteral("Don't Save"));
    EXPECT_TRUE(app().Quit());
    EXPECT_EQ(TakeLog(), QStringList{"close A"});
    EXPECT_TRUE(app().EditorWindows().isEmpty());
    EXPECT_EQ(framework::TestSystem().Calls(), QStringList{"Quit"});
    EXPECT_EQ(TakeMessages(), (QStringList{" | Do you want to save the changes to B?", " | Do you want to save the changes to A?",
                                           " | Do you want to save the changes to A?"}));
}

TEST_F(ShellTest, QuitWithoutChangesClosesEverythingUnasked) {
    app().NewDocument();  // the launcher
    app().NewDocument();
    const FolderItem untitled = app().EditorWindows()[0]->DocumentFolder();
    ASSERT_TRUE(untitled.Exists());

    EXPECT_TRUE(app().Quit());

    EXPECT_TRUE(app().EditorWindows().isEmpty());
    EXPECT_FALSE(untitled.Exists());
    EXPECT_EQ(framework::TestSystem().Calls(), QStringList{"Quit"});
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

// ---- every way out of the program takes the quit path -----------------------------

namespace {

// Records Quit as the test seam does, and ends the event loop as the real one does.
class LoopEndingSystem : public framework::RecordingSystem {
public:
    void Quit() override {
        RecordingSystem::Quit();
        QCoreApplication::exit(0);
    }
};

// Picks the menu entry in window's own menu bar, after the enabling pass that
// opening the menu runs.
void ChooseInMenu(QWidget& window, const QString& name) {
    QuandrixApp::MenuBar().Dispatcher().UpdateEnabling(&window);
    framework::MenuBarView* view = framework::MenuBarView::Of(&window);
    ASSERT_NE(view, nullptr);
    QAction* action = view->ActionOf(QuandrixApp::MenuBar().FindItem(name));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << name.toStdString();
    action->trigger();
}

// Presses the shortcut of the menu entry name in window, as its QShortcut delivers it.
void PressShortcutOf(QWidget& window, const QString& name) {
    const QKeySequence keys = QuandrixApp::MenuBar().FindItem(name)->KeySequence();
    ASSERT_FALSE(keys.isEmpty());
    for (QShortcut* shortcut : window.findChildren<QShortcut*>())
        if (shortcut->key() == keys) {
            emit shortcut->activated();
            return;
        }
    ADD_FAILURE() << "no shortcut " << keys.toString().toStdString();
}

struct WayOut {
    const char* name;
    std::function<void()> take;
};

class QuitPath : public ShellTest, public ::testing::WithParamInterface<WayOut> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        framework::SystemSeam::Install(std::make_unique<LoopEndingSystem>());
        InstallShellWindows(app());
        // A window another test left on screen would outlast the launcher.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) window->hide();
    }
    void TearDown() override {
        if (wndLauncher::IsOpen()) delete wndLauncher::Instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }
};

wndLauncher& Launcher() { return *wndLauncher::Instance(); }

bool AnyWindowShown() {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) return true;
    return false;
}

} // namespace

// The changed document's question comes first whichever way the author takes out:
// "Cancel" keeps the program running with a window to work in, "Don't Save" ends it.
TEST_P(QuitPath, AsksAboutChangesAndCancelKeepsTheProgram) {
    app().NewDocument(); // the launcher
    ASSERT_TRUE(wndLauncher::IsOpen());
    app().OpenDocument(MakeQuestionnaire(QStringLiteral("Doc")));
    ASSERT_EQ(app().EditorWindows().size(), 1);
    editors_[0]->MyDoc->Dirty = true;
    TakeLog();
    framework::TestMessages().QueueAnswer(QStringLiteral("Cancel"));
    framework::TestMessages().QueueAnswer(QStringLiteral("Don't Save"));

    QObject steps; // what is still queued when the test ends goes with it
    bool secondTry = false;
    QMetaObject::invokeMethod(&steps, [&] {
        GetParam().take();
        // Queued behind whatever the way out posted.
        QMetaObject::invokeMethod(&steps, [&] {
            EXPECT_EQ(TakeMessages(), QStringList{" | Do you want to save the changes to Doc?"});
            EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());
            EXPECT_EQ(EditorTitles(), QStringList{"Doc"});
            EXPECT_TRUE(AnyWindowShown());
            ASSERT_TRUE(wndLauncher::IsOpen());
            EXPECT_TRUE(Launcher().isVisible());
            secondTry = true;
            GetParam().take();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    // Should the loop never end, it is ended without asking, and the test fails.
    QTimer::singleShot(20000, &steps, [] {
        ADD_FAILURE() << "the program did not quit";
        framework::Application::SetQuitHandler(nullptr);
        QCoreApplication::exit(1);
    });

    EXPECT_EQ(framework::Application::Exec(), 0);

    EXPECT_TRUE(secondTry);
    EXPECT_EQ(TakeMessages(), QStringList{" | Do you want to save the changes to Doc?"});
    EXPECT_EQ(framework::TestSystem().Calls(), QStringList{"Quit"});
    EXPECT_TRUE(app().EditorWindows().isEmpty());
    EXPECT_EQ(TakeLog(), QStringList{"close Doc"});
}

INSTANTIATE_TEST_SUITE_P(
    Shell, QuitPath,
    ::testing::Values(
        WayOut{"FileQuit", [] { ChooseInMenu(Launcher(), QStringLiteral("FileQuit")); }},
        WayOut{"QuitShortcut", [] { PressShortcutOf(Launcher(), QStringLiteral("FileQuit")); }},
        WayOut{"CloseWindowOnTheLauncher", [] { PressShortcutOf(Launcher(), QStringLiteral("FileCloseWindow")); }},
        WayOut{"LastWindowClosedByTheWindowManager", [] { Launcher().close(); }},
        WayOut{"LoopQuit", [] { QCoreApplication::quit(); }},
        WayOut{"LoopEndedUnasked", [] { QCoreApplication::exit(0); }}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, ADamagedFileThatWasOpenedCountsAsChanged) {
    const FolderItem folder = MakeDocumentFolder(QStringLiteral("Damaged"), QByteArray("FORM=encoding\autf8\n\rgarbage\r"));
    app().OpenDocument(folder);
    ASSERT_EQ(app().EditorWindows().size(), 1);
    TakeMessages(); // what could not be read

    framework::TestMessages().QueueAnswer(QStringLiteral("Cancel"));
    EXPECT_FALSE(app().Quit());
    EXPECT_EQ(TakeMessages(), QStringList{" | Do you want to save the changes to Damaged?"});
    EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());
    framework::TestMessages().QueueAnswer(QStringLiteral("Don't Save"));
    EXPECT_TRUE(app().Quit());
}
