#include "runtime/KeyListener.h"

#include "runtime/KeyStamps.h"

#ifdef QUANDRIX_HAVE_XCB

#include <QGuiApplication>
#include <cstdlib>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <xcb/xcb.h>

#include "framework/Clock.h"

struct KeyListener::State {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    KeyStamps* stamps = nullptr;
    qint64 offset = 0;
    std::thread thread;

    void Listen() {
        // Ends when the connection is shut down (or lost): the wait then has no event.
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
            const qint64 now = KeyStamps::MonotonicMicroseconds() + offset;
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
                const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
                if (press->event == window)
                    stamps->Note(press->detail, press->time, now, KeyStamps::Source::Listener);
            }
            std::free(event);
        }
    }
};

std::unique_ptr<KeyListener> KeyListener::Start(quintptr window, KeyStamps& stamps) {
    if (window == 0 || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    if (dynamic_cast<framework::RealClock*>(&framework::Clock::Get()) == nullptr) return nullptr;

    // The display Qt uses, as named in DISPLAY.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (connection == nullptr) return nullptr;
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // Key presses of the window come to this connection too; an error (no such
    // window on this display) leaves the keys to the main thread.
    const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
    const auto xwindow = static_cast<xcb_window_t>(window);
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_change_window_attributes_checked(connection, xwindow, XCB_CW_EVENT_MASK, &mask));
    if (error != nullptr || xcb_connection_has_error(connection)) {
        std::free(error);
        xcb_disconnect(connection);
        return nullptr;
    }

    auto state = std::make_unique<State>();
    state->connection = connection;
    state->window = xwindow;
    state->stamps = &stamps;
    // The thread converts its monotonic readings to the program's
    // clock and never calls the clock, which is the main thread's.
    state->offset = KeyStamps::MonotonicOffset();
    try {
        state->thread = std::thread([s = state.get()] { s->Listen(); });
    } catch (const std::system_error&) {  // no thread to be had: the main thread stamps
        xcb_disconnect(connection);
        return nullptr;
    }
    // The thread takes a processor the moment a press wakes it, ahead of any
    // thread that is merely busy, where the system allows the program real-time
    // scheduling (the lowest priority: it only reads the clock and waits again);
    // where it does not, it runs as any other thread.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(state->thread.native_handle(), SCHED_FIFO, &priority);
    return std::unique_ptr<KeyListener>(new KeyListener(window, std::move(state)));
}

KeyListener::~KeyListener() {
    // Shutting the connection's socket down wakes the thread from its wait with
    // no event; the connection is closed once the thread is gone.
    ::shutdown(xcb_get_file_descriptor(state_->connection), SHUT_RDWR);
    state_->thread.join();
    xcb_disconnect(state_->connection);
}

#else

struct KeyListener::State {};

std::unique_ptr<KeyListener> KeyListener::Start(quintptr, KeyStamps&) { return nullptr; }

KeyListener::~KeyListener() = default;

#endif

KeyListener::KeyListener(quintptr window, std::unique_ptr<State> state) : window_(window), state_(std::move(state)) {}
