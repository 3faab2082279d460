// The key listener: a thread of its own that hears a window's key presses on
// the X display as soon as the X server sends them.

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>
#include <QWidget>

#include "framework/Clock.h"
#include "framework/KeyArrivals.h"
#include "framework/KeyListener.h"
#include "framework/TestSeams.h"
#include "support/XServer.h"

namespace {

TEST(KeyListenerTest, TheProgramsClockIsMatchedToTheMonotonicClock) {
    // The real clock counts the monotonic clock from the program's start.
    framework::Clock::Install(nullptr);
    const qint64 offset = framework::KeyListener::MonotonicOffset();
    const qint64 program = framework::Clock::Get().Microseconds();
    EXPECT_NEAR(double(framework::KeyListener::MonotonicMicroseconds() + offset), double(program), 2000.0);
    framework::InstallTestSeams();
    EXPECT_GE(framework::KeyListener::StampLength(), 1000);
    EXPECT_LE(framework::KeyListener::StampLength(), 2000);
}

class Ignored : public framework::KeyArrivals {
public:
    void PressArrived(quint32, quint32, qint64) override {}
    void ReleaseArrived(quint32, quint32) override {}
    void PressHeard(quint32, quint32, qint64, bool) override {}
};

TEST(KeyListenerTest, NoListeningOffTheXDisplay) {
    QWidget window;
    window.show();
    Ignored arrivals;
    // The tests' platform is the offscreen one; on the program's own clock.
    framework::Clock::Install(nullptr);
    EXPECT_EQ(framework::KeyListener::Start(window.winId(), arrivals, 0), nullptr);
    framework::InstallTestSeams();
}

// On a real X display (an X server of the test's own), a window shown by a
// child process (key_listener) and keys pressed and held with xdotool: the
// listener hears each of the keyboard's presses once, not the server's repeats
// of a key held down, as the same presses that come to the main thread, and
// its readings of the clock are the program's.
TEST(KeyListenerTest, HearsEachPressOfTheKeyboardOnARealDisplay) {
    testsupport::XServer server;
    if (QString why; !server.Start(&why)) GTEST_SKIP() << why.toStdString();
    testsupport::ChildProcess window;
    window.setProcessEnvironment(server.Environment());
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QStringLiteral(QUANDRIX_KEY_LISTENER), QStringList());
    ASSERT_TRUE(window.waitForStarted(10000));
    const QByteArray ready = window.Line();
    if (ready == "no listener") GTEST_SKIP() << "the program is built without the X library";
    ASSERT_EQ(ready, "ready");

    struct Report {
        int arrived = -1, heard = -1, keyboard = -1, matched = -1;
        qint64 apart = -1, least = -1, most = -1;
    };
    const auto report = [&] {
        window.write("report\n");
        Report r;
        const QByteArray arrived = window.Line(), heard = window.Line();
        EXPECT_EQ(std::sscanf(arrived.constData(), "arrived %d", &r.arrived), 1) << arrived.toStdString();
        EXPECT_EQ(std::sscanf(heard.constData(), "heard %d keyboard %d matched %d apart %lld after %lld %lld", &r.heard,
                              &r.keyboard, &r.matched, &r.apart, &r.least, &r.most),
                  6)
            << heard.toStdString();
        return r;
    };

    // Three presses of a key, one after the other.
    ASSERT_TRUE(server.Xdotool({"key", "--delay", "100", "j", "k", "j"}));
    const Report tapped = report();
    EXPECT_EQ(tapped.arrived, 3);
    EXPECT_EQ(tapped.heard, 3);
    EXPECT_EQ(tapped.matched, 3);
    // Both threads read the program's clock, a few milliseconds apart at most
    // (a second on a machine that is very busy); the listener reads it after
    // the X server stamped the press, never before, and soon after.
    EXPECT_LT(tapped.apart, 1000000);
    EXPECT_GE(tapped.least, 0);
    EXPECT_LT(tapped.most, 1000000);

    // A key held down for two seconds, well past the server's delay before it
    // repeats a key: the server sends it many times over.
    ASSERT_TRUE(server.Xdotool({"keydown", "j"}));
    QThread::msleep(2000);  // the key held down, as long as a person holds it
    ASSERT_TRUE(server.Xdotool({"keyup", "j"}));
    const Report held = report();
    EXPECT_GE(held.arrived, 5);
    // With the input extension's raw presses the listener hears the keyboard's
    // one press; without them, the window's presses, repeats included.
    if (tapped.keyboard == 3) {
        EXPECT_EQ(held.heard, 1);
        EXPECT_EQ(held.keyboard, 1);
    } else {
        EXPECT_EQ(tapped.keyboard, 0);
        EXPECT_EQ(held.heard, held.arrived);
        EXPECT_EQ(held.keyboard, 0);
    }
    EXPECT_EQ(held.matched, held.heard);

    // Its input ended, the listener stops and the child ends.
    window.closeWriteChannel();
    EXPECT_EQ(window.Line(), "stopped");
    EXPECT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 0);
}

} // namespace
