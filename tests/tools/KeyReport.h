#pragma once

// What the child processes of the key tests on a real X display share: the key
// events that reach the program, a window waited on until it has the keyboard,
// and a report, on each line read from standard input, once the key is up.

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "framework/KeyArrivals.h"

namespace keyreport {

// One press: its key code and the X server's time, the program's clock when it
// was read, and whether a listener heard it as the keyboard's own.
struct Press {
    quint32 keycode, serverTime;
    qint64 stamp;
    bool keyboard;
};

// The key presses that reach the main thread, in order, and whether the key is
// up; the presses a KeyListener heard, under mutex.
class KeysSeen : public framework::KeyArrivals {
public:
    KeysSeen() { since.start(); }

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

    // The key is up: the last key event a release, and nothing more for 300 ms.
    bool KeyUp() const { return up && since.elapsed() >= 300; }

    std::vector<Press> arrived;  // the main thread's
    std::mutex mutex;
    std::vector<Press> heard;  // the listener's, under mutex

private:
    bool up = true;
    QElapsedTimer since;
};

// Writes line and a line end to standard output at once.
inline void Say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Shows window, makes it active and waits until it has the keyboard; false,
// having said "no keyboard", when it does not get it.
inline bool ShowWithKeyboard(QWidget& window) {
    window.show();
    window.activateWindow();
    if (QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 20000)) return true;
    Say("no keyboard");
    return false;
}

// Each line read from standard input asks for a report: once the key is up
// ("key still down" is said when it stays down), report runs. At the end of the
// input, end runs and the application quits.
inline void ReportOnEachLine(const KeysSeen& keys, std::function<void()> report, std::function<void()> end) {
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(input, &QSocketNotifier::activated, input,
                     [input, &keys, report = std::move(report), end = std::move(end)] {
                         char buffer[256];
                         if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                             input->setEnabled(false);
                             end();
                             QCoreApplication::quit();
                             return;
                         }
                         if (!QTest::qWaitFor([&] { return keys.KeyUp(); }, 20000)) Say("key still down");
                         report();
                     });
}

} // namespace keyreport
