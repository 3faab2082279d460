// Shows a window on the X display the environment names, with the program's
// real clock, listens to its key presses with the framework's KeyListener and
// tells what the listener heard of the keys a person (a script driving the X
// server) pressed there, beside what came to the main thread.
//
// It prints "ready" once the window has the keyboard and the listener runs
// ("no listener" and ends when it does not start). Each line then read from
// its standard input asks, once the key is up (the last key event a release,
// and nothing more for 300 ms), for a report of the presses since the report
// before:
//   "arrived N"  presses that came to the main thread (the X server's repeats
//                of a key held down among them);
//   "heard N keyboard K matched M apart U"
//                presses the listener heard, K of them the keyboard's own (raw
//                presses), M of those also come to the main thread with the
//                same key code and server time, U the largest difference in
//                microseconds between the two readings of such a press.
// End of input stops the listener, prints "stopped" and ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "framework/Clock.h"
#include "framework/KeyArrivals.h"
#include "framework/KeyListener.h"

namespace {

struct Press {
    quint32 keycode, serverTime;
    qint64 stamp;
    bool keyboard;
};

class Recorded : public framework::KeyArrivals {
public:
    void PressArrived(quint32 keycode, quint32 serverTime, qint64 stamp) override {
        arrived.push_back({keycode, serverTime, stamp, false});
        up = false;
        since.restart();
    }
    void ReleaseArrived(quint32, quint32) override {
        up = true;
        since.restart();
    }
    void PressHeard(quint32 keycode, quint32 serverTime, qint64 stamp, bool fromKeyboard) override {
        const std::lock_guard<std::mutex> lock(mutex);
        heard.push_back({keycode, serverTime, stamp, fromKeyboard});
    }

    std::vector<Press> arrived;  // the main thread's
    bool up = true;
    QElapsedTimer since;
    std::mutex mutex;
    std::vector<Press> heard;  // the listener's, under mutex
};

void Say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    framework::Clock::Install(nullptr);

    Recorded keys;
    keys.since.start();
    app.installNativeEventFilter(&keys);

    QWidget window;
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 20000)) {
        Say("no keyboard");
        return 1;
    }
    auto listener = framework::KeyListener::Start(window.winId(), keys, framework::KeyListener::MonotonicOffset());
    if (!listener) {
        Say("no listener");
        return 1;
    }
    Say("ready");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            listener.reset();
            Say("stopped");
            app.quit();
            return;
        }
        if (!QTest::qWaitFor([&] { return keys.up && keys.since.elapsed() >= 300; }, 20000)) Say("key still down");
        std::vector<Press> heard;
        {
            const std::lock_guard<std::mutex> lock(keys.mutex);
            heard.swap(keys.heard);
        }
        int keyboard = 0, matched = 0;
        qint64 apart = 0;
        for (const Press& press : heard) {
            keyboard += press.keyboard;
            for (const Press& came : keys.arrived)
                if (came.keycode == press.keycode && came.serverTime == press.serverTime) {
                    ++matched;
                    apart = std::max(apart, std::abs(came.stamp - press.stamp));
                    break;
                }
        }
        Say("arrived " + QByteArray::number(qsizetype(keys.arrived.size())));
        Say("heard " + QByteArray::number(qsizetype(heard.size())) + " keyboard " + QByteArray::number(keyboard) +
            " matched " + QByteArray::number(matched) + " apart " + QByteArray::number(apart));
        keys.arrived.clear();
    });
    return app.exec();
}
