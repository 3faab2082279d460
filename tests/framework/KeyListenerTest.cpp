// The key listener: a thread of its own that hears a window's key presses on
// the X display as soon as the X server sends them.

#include <gtest/gtest.h>

#include <QWidget>

#include "framework/Clock.h"
#include "framework/KeyArrivals.h"
#include "framework/KeyListener.h"
#include "framework/TestSeams.h"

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

} // namespace
