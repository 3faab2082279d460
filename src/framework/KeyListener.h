#pragma once

#include <QtGlobal>
#include <memory>

namespace framework {

class KeyArrivals;

// Reads the clock for each key press of a window on a thread of its own, as
// soon as the X server's event reaches it, and hands the reading to a
// KeyArrivals (PressHeard).
//
// Qt reads the X connection on a thread of its own and hands the events on to
// the main thread, which takes a second wake-up, and the main thread may be
// busy: this listener opens a second connection to the same display, selects
// the keyboard's raw key presses there (the input extension's, which the X
// server sends before it sends the press to the window; where the server has
// no such extension, the window's key presses: the server reports an event to
// every client that selected it) and waits on that connection alone, so a
// press is heard after a single wake-up, before Qt's reader has it. Raw
// presses come for every window: only their key code and time are handed on,
// and the receiver drops a note no key event of its window asks for. It only
// listens: Qt still receives and delivers every key.
class KeyListener {
public:
    // Starts listening to the key presses of the X window window (a winId()),
    // handing them to arrivals, which must outlive the listener, as readings
    // of the program's clock, which reads programMinusMonotonic microseconds
    // more than the monotonic clock (MonotonicOffset). nullptr when there is
    // no listening: the platform is not X (offscreen, Wayland), the program
    // was built without the X library, the program's clock is not the real
    // one, or the display or window cannot be reached.
    static std::unique_ptr<KeyListener> Start(quintptr window, KeyArrivals& arrivals, qint64 programMinusMonotonic);

    // Stops the thread and closes its connection.
    ~KeyListener();

    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    // The window listened to.
    quintptr Window() const { return window_; }

    // The monotonic clock, in microseconds: the clock an X server on this
    // machine stamps its events with (in milliseconds).
    static qint64 MonotonicMicroseconds();
    // The program's clock minus the monotonic clock, in microseconds, measured
    // (the clock's reading that two monotonic readings around it bracket
    // closest).
    static qint64 MonotonicOffset();
    // How long after the beginning of the millisecond the X server stamps on a
    // press the press may have been made, in microseconds: a millisecond, and
    // where the server reads the coarse monotonic clock, the length of its tick.
    static qint64 StampLength();

    struct State;

private:
    KeyListener(quintptr window, std::unique_ptr<State> state);
    quintptr window_;
    std::unique_ptr<State> state_;
};

} // namespace framework
