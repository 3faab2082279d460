/*
 * Tests the program's full-screen black start window, reached through wndRuntime::ShowRuntime. A
 * timer places a 512 by 384 frame and the start button after 100 ms. Only Ctrl+Q or closing the
 * window asks the system to quit. Each press of the start button runs a participant through the
 * questionnaire in the program folder's form.qdx, writing one data file under Data. Questionnaire
 * windows are driven by scripts registered with ScriptWindow, and TestSystem records calls such as
 * Quit instead of acting on them. TearDown deletes any open instance and resets the application
 * folder and hooks, so tests do not share one window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

#include "document/DocumentFolderFixture.h"
#include "framework/Canvas.h"
#include "framework/PushButton.h"
#include "framework/TestSeams.h"
#include "framework/TimerControl.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "runtime/wndRuntime.h"
#include "support/WindowDriver.h"

using framework::FolderItem;
using framework::TestClock;
using framework::TestModal;
using framework::TestSystem;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;

namespace {

// The start window of the program in a folder of its own, which the test makes
// the program's folder.
class StartWindowTest : public documenttest::DocumentFolderTest {
protected:
    void TearDown() override {
        // A test may leave the single window open; it is deleted here so the next test starts from
        // none.
        if (wndRuntime::IsOpen()) delete wndRuntime::Instance();
        FolderItem::SetApplicationFolderForTesting(QString());
        RuntimeHooks::Reset();
        DocumentFolderTest::TearDown();
    }

    wndRuntime& Start() {
        // ShowRuntime makes the window, and Instance returns it so the test can drive its
        // controls.
        wndRuntime::ShowRuntime();
        return *wndRuntime::Instance();
    }

    static void Press(QWidget& window, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
        // The event is sent straight to the window, whatever has focus.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&window, &press);
    }
};

} // namespace

TEST_F(StartWindowTest, TheScreenIsBlackUntilTheStartFrameIsPlacedAboveTheMiddle) {
    struct Case {
        QSize screen;
        QPoint frame;
        QPoint button;
    };
    // Frame x is (width − 512) / 2: 1024 gives 256, 1025 gives 256.5, cut to 256, and 800 gives
    // 144. The button sits 186 right of and 348 below the frame's corner in every case: 256 + 186
    // = 442 and 200 + 348 = 548.
    const Case cases[] = {
        {{1024, 768}, {256, 200}, {442, 548}},
        {{1025, 769}, {256, 200}, {442, 548}},  // half pixels dropped
        {{800, 600}, {144, 116}, {330, 464}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        wndRuntime& w = Start();
        EXPECT_EQ(w.Kind(), framework::WindowKind::FullScreen);
        EXPECT_EQ(w.Title(), "Quandrix Questionnaire");
        EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(w.btnStart->Caption(), "Start Questionnaire");
        w.resize(c.screen);
        // At 99 ms nothing is placed yet; the extra millisecond reaches the 100 ms at which the
        // timer places both.
        TestClock().AdvanceMilliseconds(99);
        EXPECT_FALSE(w.cnvPretty->Visible());
        EXPECT_FALSE(w.btnStart->isVisibleTo(&w));
        TestClock().AdvanceMilliseconds(1);
        EXPECT_TRUE(w.btnStart->isVisibleTo(&w));
        EXPECT_EQ(w.cnvPretty->Bounds(), QRect(c.frame, QSize(512, 384)));
        EXPECT_EQ(w.btnStart->Bounds(), QRect(c.button, QSize(141, 22)));
        // Placed once: the timer does not fire again.
        EXPECT_EQ(w.setup->Mode(), framework::TimerMode::Off);
        // Deleting the window lets the next case's Start make a fresh instance with its timer
        // running again.
        delete &w;
    }
}

TEST_F(StartWindowTest, OnlyCtrlQAndClosingTheWindowQuitAndTheWindowStays) {
    struct Case {
        const char* name;
        int key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        bool quits;
    };
    const Case cases[] = {
        {"ctrl q", Qt::Key_Q, "q", Qt::ControlModifier, true},
        {"ctrl shift Q", Qt::Key_Q, "Q", Qt::ControlModifier | Qt::ShiftModifier, true},
        {"q", Qt::Key_Q, "q", Qt::NoModifier, false},
        {"return", Qt::Key_Return, "\r", Qt::NoModifier, false},
        {"space", Qt::Key_Space, " ", Qt::NoModifier, false},
        {"escape", Qt::Key_Escape, "\x1b", Qt::NoModifier, false},
    };
    wndRuntime& w = Start();
    // The start button is placed first, so the keys reach a window in its shown state.
    TestClock().AdvanceMilliseconds(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(w, c.key, c.text, c.modifiers);
        // Only the two Ctrl+Q cases record Quit; the calls are cleared so each case is judged
        // alone.
        EXPECT_EQ(TestSystem().Calls(), c.quits ? QStringList{"Quit"} : QStringList{});
        TestSystem().ClearCalls();
    }
    // Neither Return nor the space bar started a run.
    EXPECT_TRUE(TestModal().Shown().isEmpty());
    // The button takes no focus, which is why Return and space cannot press it.
    EXPECT_EQ(w.btnStart->focusPolicy(), Qt::NoFocus);

    w.close();
    EXPECT_EQ(TestSystem().Calls(), QStringList{"Quit"});
    // Closing records Quit, yet the window stays visible.
    EXPECT_TRUE(w.isVisible());
}

TEST_F(StartWindowTest, EachStartRunsOneParticipantFromTheFirstSectionAndComesBack) {
    const FolderItem folder = Root().Child("Standalone");
    ASSERT_TRUE(folder.CreateAsFolder());
    {
        qDoc doc;
        // A document with one inserted section is written as form.qdx and closed before the start
        // window reads it.
        doc.InsertSection(1, std::make_shared<qSection>(&doc));
        doc.Settings->SetValue("ForwardEnabledOnCompletion", "FALSE");
        WriteBytes(folder.Child("form.qdx"), doc.AsUtf8());
        doc.Close();
    }
    FolderItem::SetApplicationFolderForTesting(folder.Path());

    wndRuntime& w = Start();
    TestClock().AdvanceMilliseconds(100);
    QList<qint32> firstSections;
    for (const char* answer : {"first", "second"}) {
        // The run's timers are turned off so that only the scripted presses move it on; Forward is
        // pressed at most four times, until the run ends.
        ScriptWindow("wndQuestionnaire", [&, answer](WindowDriver& d) {
            auto& run = static_cast<wndQuestionnaire&>(d.Window());
            run.EventTimer->SetMode(framework::TimerMode::Off);
            run.ButtonPrimer->SetMode(framework::TimerMode::Off);
            firstSections << run.Run().CurrentSection();
            run.Run().Results()->SetValue("name", QStringLiteral("Text=") + answer);
            for (int i = 0; i < 4 && !run.Run().Finished(); ++i) d.Push("btnForward");
            EXPECT_TRUE(run.Run().Finished());
        });
        // Pressing Start shows the questionnaire modally, and the registered script runs inside
        // it.
        WindowDriver(w).Push("btnStart");
        // One second later, so that the two data files are named apart.
        TestClock().AdvanceMilliseconds(1000);
    }
    EXPECT_EQ(TestModal().Shown(), (QStringList{"wndQuestionnaire", "wndQuestionnaire"}));
    EXPECT_EQ(firstSections, (QList<qint32>{0, 0}));
    const QStringList files = Names(folder.Child("Data"));
    ASSERT_EQ(files.size(), 2);
    QStringList answers;
    for (const QString& file : files) {
        const QByteArray bytes = ReadBytes(folder.Child("Data").Child(file));
        answers << (bytes.contains("first") ? "first" : bytes.contains("second") ? "second" : "none");
    }
    // The file names do not give the order of the runs, so the answers are sorted before
    // comparison.
    answers.sort();
    EXPECT_EQ(answers, (QStringList{"first", "second"}));
    // The runs wrote only into "Data".
    EXPECT_EQ(Names(folder), (QStringList{"Data", "form.qdx"}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(TestSystem().Calls().isEmpty());
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// The participant's run started here has no menus; Ctrl+Q in it ends the run,
// its data written, and then the program takes its way out.
TEST_F(StartWindowTest, CtrlQInTheRunEndsItWithItsDataAndQuits) {
    const FolderItem folder = Root().Child("Standalone");
    ASSERT_TRUE(folder.CreateAsFolder());
    {
        qDoc doc;
        doc.InsertSection(1, std::make_shared<qSection>(&doc));
        WriteBytes(folder.Child("form.qdx"), doc.AsUtf8());
        doc.Close();
    }
    FolderItem::SetApplicationFolderForTesting(folder.Path());

    wndRuntime& w = Start();
    TestClock().AdvanceMilliseconds(100);
    bool shownAfterKey = true;
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        auto& run = static_cast<wndQuestionnaire&>(d.Window());
        run.Run().Results()->SetValue("name", QStringLiteral("Text=kept"));
        // The run is made active so the key click is delivered to it.
        QApplication::setActiveWindow(&run);
        QTest::keyClick(&run, Qt::Key_Q, Qt::ControlModifier);
        shownAfterKey = run.isVisible();
    });
    WindowDriver(w).Push("btnStart");
    // The run window was closed by Ctrl+Q, and its data was written before that.
    EXPECT_FALSE(shownAfterKey);
    const QStringList files = Names(folder.Child("Data"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(ReadBytes(folder.Child("Data").Child(files[0])).contains("kept"));
    // Quit is recorded only later, so the test waits for it, giving up after ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !TestSystem().Calls().isEmpty(); }, 10000));
    EXPECT_EQ(TestSystem().Calls(), QStringList{"Quit"});
}
