// A minimal X client that notes when key presses reach it, for
// bench/keystroke_timing.sh: the yardstick the program's key times are compared
// with, taking its times the way the program does (a monotonic clock read as
// soon as the event is in hand).
//
//   keystroke_xclient <end key>
//
// Shows a plain window, writes "window <id>" and "ready" once it is mapped, and
// notes every key press that gives a character until <end key> comes. Then, one
// line per press before it:
//
//   key <text> <received_us> <xtime_ms>
//
// received_us is CLOCK_MONOTONIC microseconds when XNextEvent handed over the
// press, xtime_ms the event's own time (XKeyEvent.time).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

long long Monotonic() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

struct Press {
    char text;
    long long received;
    unsigned long time;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strlen(argv[1]) != 1) {
        std::fprintf(stderr, "usage: keystroke_xclient <end key>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "keystroke_xclient: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 640, 480, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapRaised(display, window);
    XEvent event;
    do XNextEvent(display, &event);
    while (event.type != MapNotify);
    std::printf("window %lu\nready\n", window);
    std::fflush(stdout);

    std::vector<Press> presses;
    presses.reserve(100000);
    for (;;) {
        XNextEvent(display, &event);
        if (event.type != KeyPress) continue;
        const long long received = Monotonic();
        char text[8] = {};
        XLookupString(&event.xkey, text, sizeof text, nullptr, nullptr);
        if (text[0] == 0) continue;  // Shift and the like
        if (text[0] == argv[1][0]) break;
        presses.push_back({text[0], received, event.xkey.time});
    }
    XCloseDisplay(display);
    for (const Press& press : presses)
        std::printf("key %c %lld %lu\n", press.text, press.received, press.time);
    return 0;
}
