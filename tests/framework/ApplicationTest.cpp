/*
 * Tests Application::Guard and Application::AfterFirstWindowShown. Guard runs a callback and
 * returns its answer, and any exception that escapes the callback goes to the handler set by
 * SetUnhandledExceptionHandler. AfterFirstWindowShown holds work back until a top-level window has
 * been painted on screen, or until its longest wait has passed. The fixture installs a handler
 * that records each reported exception as a line of text. The held-back tests need no window to be
 * exposed when they start, and they wait on the event loop through QTest::qWaitFor.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

#include "framework/Application.h"
#include "framework/RuntimeException.h"
#include "support/TestSupport.h"

using framework::Application;

namespace {

class ApplicationGuard : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetUnhandledExceptionHandler([this](const std::exception& error) {
            const auto* runtime = dynamic_cast<const framework::RuntimeException*>(&error);
            // A RuntimeException is recorded as its class name and message, for example
            // "NilObjectException: gone"; any other std::exception is recorded as its what() text.
            reported_.append(runtime ? runtime->ClassName() + QStringLiteral(": ") + runtime->Message
                                     : QString::fromLatin1(error.what()));
        });
    }
    // The handler captures this fixture, so it is removed before the fixture is destroyed.
    void TearDown() override { Application::SetUnhandledExceptionHandler(nullptr); }

    QStringList reported_;
};

} // namespace

TEST_F(ApplicationGuard, PassesTheAnswerOfAnEventThatEndsNormally) {
    EXPECT_TRUE(Application::Guard([] { return true; }));
    EXPECT_FALSE(Application::Guard([] { return false; }));
    EXPECT_TRUE(reported_.isEmpty());
}

TEST_F(ApplicationGuard, HandsEveryEscapingExceptionToTheHandlerOnce) {
    EXPECT_FALSE(Application::Guard([]() -> bool { throw framework::NilObjectException(QStringLiteral("gone")); }));
    EXPECT_FALSE(Application::Guard([]() -> bool { throw std::logic_error("broken"); }));
    // An int is not a std::exception; the expected list shows it is reported as a RuntimeException
    // with the unknown-type message.
    EXPECT_FALSE(Application::Guard([]() -> bool { throw 7; }));
    EXPECT_EQ(reported_, (QStringList{"NilObjectException: gone", "broken",
                                      "RuntimeException: An exception of unknown type."}));
}

TEST_F(ApplicationGuard, AFailingHandlerOrNoneLetsNothingEscape) {
    // A handler that throws in turn must not let its own exception out of Guard either.
    Application::SetUnhandledExceptionHandler([](const std::exception&) { throw std::runtime_error("again"); });
    EXPECT_FALSE(Application::Guard([]() -> bool { throw std::runtime_error("first"); }));
    Application::SetUnhandledExceptionHandler(nullptr);
    // With no handler set, the exception is still caught, and Guard answers false.
    EXPECT_FALSE(Application::Guard([]() -> bool { throw std::runtime_error("logged"); }));
}

// ---- work held back until the first window is on screen

namespace {

// A window that notes in the log when it is painted.
class PaintedWindow : public QWidget {
public:
    explicit PaintedWindow(QStringList& log) : log_(log) { resize(120, 80); }

protected:
    void paintEvent(QPaintEvent*) override { log_.append(QStringLiteral("painted")); }

private:
    QStringList& log_;
};

bool AnyWindowExposed() {
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isExposed()) return true;
    return false;
}

} // namespace

TEST_F(ApplicationGuard, HeldBackWorkRunsOnceTheFirstWindowIsPaintedOnScreen) {
    // Any window already exposed would count as the first window and let the work run at once.
    ASSERT_FALSE(AnyWindowExposed()) << "a window of an earlier test is still on screen";
    QStringList log;
    // The wait of 600000 ms is so long that only the window can release the work within this test.
    Application::AfterFirstWindowShown([&log] { log.append(QStringLiteral("held back")); }, 600000);
    // Neither within the call nor from the event loop while no window is shown.
    QWidget hidden;
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty());

    PaintedWindow window(log);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&log] { return log.contains(QStringLiteral("held back")); }, 20000));
    // The work runs only after the window's first paint, so "painted" comes first in the log.
    EXPECT_EQ(log.first(), QStringLiteral("painted"));
    EXPECT_EQ(log.count(QStringLiteral("held back")), 1);

    // With a window on screen already: from the event loop, not within the call.
    log.clear();
    Application::AfterFirstWindowShown([&log] { log.append(QStringLiteral("at once")); }, 600000);
    // Even with a window on screen, the work is queued rather than run inside the call.
    EXPECT_TRUE(log.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&log] { return !log.isEmpty(); }, 20000));
    EXPECT_EQ(log, QStringList{"at once"});

    // An exception that escapes the work goes to the handler.
    Application::AfterFirstWindowShown([]() { throw std::runtime_error("held back and failed"); });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reported_.isEmpty(); }, 20000));
    EXPECT_EQ(reported_, QStringList{"held back and failed"});
}

TEST_F(ApplicationGuard, HeldBackWorkRunsAfterTheLongestWaitWhenNoWindowComes) {
    ASSERT_FALSE(AnyWindowExposed()) << "a window of an earlier test is still on screen";
    QStringList log;
    // With a 50 ms wait and no window, the time-out alone releases the work.
    Application::AfterFirstWindowShown([&log] { log.append(QStringLiteral("waited")); }, 50);
    ASSERT_TRUE(QTest::qWaitFor([&log] { return !log.isEmpty(); }, 20000));
    // Once only, though a window comes later.
    QWidget window;
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Gives a second run, if there were one, the chance to show up before the log is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList{"waited"});
}
