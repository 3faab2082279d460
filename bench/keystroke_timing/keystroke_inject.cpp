// Presses keys through the X server at scheduled times, for bench/keystroke_timing.sh.
//
//   keystroke_inject <window> <count> <seed> <min ms> <max ms> <keys> <end key>
//
// Gives <window> the input focus, presses Shift once (see below), then presses <count> keys drawn from <keys>,
// the gaps between presses drawn evenly from <min ms> to <max ms> (both from the
// seed, so that two runs with one seed press the same keys at the same gaps).
// Each key is released 8 ms after it was pressed. Last, after 500 ms, it
// presses <end key> once.
//
// The keys are made by the XTest extension, and the X server's own time of each
// press (XKeyEvent.time, milliseconds of its monotonic clock) is read back
// through the RECORD extension. Standard output, one line each:
//
//   press <n> <key> <before_us> <after_us>
//                                 CLOCK_MONOTONIC microseconds just before the
//                                 press was made and just after it was written
//                                 to the server
//   xtime <n> <keycode> <ms>      the server's time of the n-th key press it made
//
// The end key is not listed as a press; its press is the last xtime line.

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/Xproto.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

long long Monotonic() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void SleepUntil(long long microseconds) {
    timespec at{};
    at.tv_sec = static_cast<time_t>(microseconds / 1000000);
    at.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

struct ServerPress {
    unsigned keycode;
    unsigned long time;
};

std::mutex pressesMutex;
std::vector<ServerPress> serverPresses;

void OnRecorded(XPointer, XRecordInterceptData* data) {
    if (data->category == XRecordFromServer && data->data != nullptr) {
        const auto* event = reinterpret_cast<const xEvent*>(data->data);
        if ((event->u.u.type & 0x7f) == KeyPress) {
            std::lock_guard<std::mutex> lock(pressesMutex);
            serverPresses.push_back({event->u.u.detail, event->u.keyButtonPointer.time});
        }
    }
    XRecordFreeData(data);
}

struct Step {
    long long at;
    KeyCode code;
    bool press;
    int index;  // of the press; -1 for a release or the end key
    char key;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 8 || std::strlen(argv[7]) != 1 || std::strlen(argv[6]) == 0) {
        std::fprintf(stderr, "usage: keystroke_inject <window> <count> <seed> <min ms> <max ms> <keys> <end key>\n");
        return 2;
    }
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const int count = std::atoi(argv[2]);
    const unsigned seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 0));
    const int minMs = std::atoi(argv[4]), maxMs = std::atoi(argv[5]);
    const std::string keys = argv[6];
    const char endKey = argv[7][0];
    if (count <= 0 || minMs < 10 || maxMs < minMs) {
        std::fprintf(stderr, "keystroke_inject: count must be positive and 10 <= min ms <= max ms\n");
        return 2;
    }

    XInitThreads();
    Display* control = XOpenDisplay(nullptr);
    Display* recording = XOpenDisplay(nullptr);
    if (control == nullptr || recording == nullptr) {
        std::fprintf(stderr, "keystroke_inject: cannot open the display\n");
        return 1;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(control, &event, &error, &major, &minor) || !XRecordQueryVersion(control, &major, &minor)) {
        std::fprintf(stderr, "keystroke_inject: the X server lacks XTEST or RECORD\n");
        return 1;
    }

    auto codeOf = [control](char key) {
        const char name[2] = {key, 0};
        return XKeysymToKeycode(control, XStringToKeysym(name));
    };
    for (const char key : keys + endKey) {
        if (codeOf(key) == 0) {
            std::fprintf(stderr, "keystroke_inject: no key for '%c'\n", key);
            return 1;
        }
    }

    // The first key from this (XTEST) device makes the server tell its clients
    // that the keyboard changed, and they may fetch its key map again before
    // they see the key. A real keyboard does that once, not at a participant's
    // first press: a Shift press and release, recorded by nobody, does it here.
    XSetInputFocus(control, target, RevertToParent, CurrentTime);
    const KeyCode shift = XKeysymToKeycode(control, XK_Shift_L);
    XTestFakeKeyEvent(control, shift, True, CurrentTime);
    XTestFakeKeyEvent(control, shift, False, CurrentTime);
    XSync(control, False);
    SleepUntil(Monotonic() + 300000);

    // Every key press the server makes, from now on.
    XRecordRange* range = XRecordAllocRange();
    range->device_events.first = KeyPress;
    range->device_events.last = KeyPress;
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(control, False);
    std::thread recorder([recording, context] { XRecordEnableContext(recording, context, OnRecorded, nullptr); });

    // The schedule: presses, their releases 8 ms later, then the end key.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> gap(minMs * 1000, maxMs * 1000);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::vector<Step> steps;
    long long at = Monotonic() + 500000;
    for (int i = 0; i < count; ++i) {
        at += gap(random);
        const char key = keys[pick(random)];
        steps.push_back({at, codeOf(key), true, i, key});
        steps.push_back({at + 8000, codeOf(key), false, -1, key});
    }
    at += 500000;
    steps.push_back({at, codeOf(endKey), true, -1, endKey});
    steps.push_back({at + 8000, codeOf(endKey), false, -1, endKey});

    std::vector<long long> before(count), after(count);
    for (const Step& step : steps) {
        SleepUntil(step.at);
        const long long start = Monotonic();
        XTestFakeKeyEvent(control, step.code, step.press ? True : False, CurrentTime);
        XFlush(control);
        if (step.index < 0) continue;
        after[step.index] = Monotonic();
        before[step.index] = start;
    }
    XSync(control, False);
    // Lets the last events reach the recording before it stops.
    SleepUntil(Monotonic() + 300000);
    XRecordDisableContext(control, context);
    XSync(control, False);
    recorder.join();
    XRecordFreeContext(control, context);
    XCloseDisplay(recording);
    XCloseDisplay(control);

    for (const Step& step : steps)
        if (step.index >= 0) std::printf("press %d %c %lld %lld\n", step.index, step.key, before[step.index], after[step.index]);
    int n = 0;
    for (const ServerPress& press : serverPresses) std::printf("xtime %d %u %lu\n", n++, press.keycode, press.time);
    return 0;
}
