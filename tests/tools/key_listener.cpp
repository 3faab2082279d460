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
//   "heard N keyboard K matched M apart U after A B"
//                presses the listener heard, K of them the keyboard's own (raw
//                presses), M of those also come to the main thread with the
//                same key code and server time, U the largest difference in
//                microseconds between the two readings of such a press, A and
//                B the least and the most time in microseconds from the X
//                server's time of a press the listener heard to its reading
//                of the clock, both on the monotonic clock (the program's
//                clock less the offset the listener was given).
// End of input stops the listener, prints "stopped" and ends.
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "KeyReport.h"
#include "framework/Clock.h"
#include "framework/KeyListener.h"

using keyreport::Press;
using keyreport::Say;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    framework::Clock::Install(nullptr);

    keyreport::KeysSeen keys;
    app.installNativeEventFilter(&keys);

    QWidget window;
    window.resize(300, 200);
    if (!keyreport::ShowWithKeyboard(window)) return 1;
    const qint64 offset = framework::KeyListener::MonotonicOffset();
    auto listener = framework::KeyListener::Start(window.winId(), keys, offset);
    if (!listener) {
        Say("no listener");
        return 1;
    }
    Say("ready");

    keyreport::ReportOnEachLine(
        keys,
        [&] {
            std::vector<Press> heard;
            {
                const std::lock_guard<std::mutex> lock(keys.mutex);
                heard.swap(keys.heard);
            }
            int keyboard = 0, matched = 0;
            qint64 apart = 0;
            qint64 least = 0, most = 0;
            for (const Press& press : heard) {
                keyboard += press.keyboard;
                // The server's time is the monotonic clock's milliseconds, in
                // 32 bits that wrap.
                const qint64 monotonic = press.stamp - offset;
                const auto milliseconds = qint32(quint32(quint64(monotonic / 1000)) - press.serverTime);
                const qint64 after = qint64(milliseconds) * 1000 + monotonic % 1000;
                least = &press == &heard.front() ? after : std::min(least, after);
                most = &press == &heard.front() ? after : std::max(most, after);
                for (const Press& came : keys.arrived)
                    if (came.keycode == press.keycode && came.serverTime == press.serverTime) {
                        ++matched;
                        apart = std::max(apart, std::abs(came.stamp - press.stamp));
                        break;
                    }
            }
            Say("arrived " + QByteArray::number(qsizetype(keys.arrived.size())));
            Say("heard " + QByteArray::number(qsizetype(heard.size())) + " keyboard " + QByteArray::number(keyboard) +
                " matched " + QByteArray::number(matched) + " apart " + QByteArray::number(apart) + " after " +
                QByteArray::number(least) + " " + QByteArray::number(most));
            keys.arrived.clear();
        },
        [&] {
            listener.reset();
            Say("stopped");
        });
    return app.exec();
}
