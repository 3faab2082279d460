#pragma once

#include <QtGlobal>
#include <memory>

class KeyStamps;

// Reads the clock for each key press of a window on a thread of its own, as
// soon as the X server's event reaches it, and notes the reading in a
// KeyStamps.
//
// Qt reads the X connection on a thread of its own and hands the events on to
// the main thread, which takes a second wake-up, and the main thread may be
// busy: this listener opens a second connection to the same display, selects
// the keyboard's raw key presses there (the input extension's, which the X
// server sends before it sends the press to the window; where the server has
// no such extension, the window's key presses: the server reports an event to
// every client that selected it) and waits on that connection alone, so a
// press is stamped after a single wake-up, before Qt's reader has it. Raw
// presses come for every window: only their key code and time are noted, and
// a note no key event of the run window asks for is dropped. It only stamps:
// Qt still receives and delivers every key.
class KeyListener {
public:
    // Starts listening to the key presses of the X window window (a winId()),
    // noting them in stamps, which must outlive the listener, as readings of
    // the program's clock, which reads programMinusMonotonic microseconds more
    // than the monotonic clock (KeyStamps::MonotonicOffset). nullptr when
    // there is no listening: the platform is not X (offscreen, Wayland), the
    // program was built without the X library, the program's clock is not
    // the real one, or the display or window cannot be reached.
    static std::unique_ptr<KeyListener> Start(quintptr window, KeyStamps& stamps, qint64 programMinusMonotonic);

    // Stops the thread and closes its connection.
    ~KeyListener();

    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    // The window listened to.
    quintptr Window() const { return window_; }

    struct State;

private:
    KeyListener(quintptr window, std::unique_ptr<State> state);
    quintptr window_;
    std::unique_ptr<State> state_;
};
