// Runs a questionnaire of one page that answers keys, for bench/keystroke_timing.sh.
//
//   keystroke_driver <folder> <keys> <end key>
//
// Writes into <folder> (which must be empty or missing) a questionnaire of one
// section with two Keystroke Response items: "k" accepts each character of
// <keys>, "end" accepts <end key> and continues, which ends the run. The run is
// then taken exactly as the program takes it (full screen, the program's own
// start-up installation), and these lines go to standard output:
//
//   offset_us <n>    CLOCK_MONOTONIC microseconds minus the program's microsecond
//                    clock (both count the same monotonic time)
//   window <id>      the X window of the run window
//   section_us <n>   the program's clock when the page was complete (the moment
//                    the recorded seconds count from)
//   ready            the page stands on screen and waits for keys
//   reader <keycode> <us> <main cpu us>
//                    after the run, one per X key press: CLOCK_MONOTONIC
//                    microseconds when Qt's event reader thread took it from
//                    the X connection, and the main thread's processor time
//                    then
//   listen <keycode> <us> <main cpu us>
//                    after the run, one per X key press: the same when the
//                    program's listener thread took it from its own connection
//                    to the X server (none where the listener is off)
//   native <keycode> <us> <cpu us>
//                    after the run, one per X key press: CLOCK_MONOTONIC
//                    microseconds when it reached the main thread, before Qt
//                    made a key event of it, and the main thread's processor
//                    time then (the difference from the one above is the work
//                    the main thread did in between, the rest of the time it
//                    waited to be woken and run)
//   data <path>      after the run: the session data file written
//
// With KEYS_STOP_TIMERS=1 in the environment the run window's timers are
// stopped once the page stands (to measure what they cost the keys' times);
// with KEYS_LISTENER=0 the program's key listener thread finds no X display
// (its second connection fails), so the main thread stamps every key.
//
// Exit status 0 when the run ended through its end key and wrote its data file.

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <pthread.h>

#include "app/Install.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Application.h"
#include "framework/Clock.h"
#include "framework/FolderItem.h"
#include "framework/TimerControl.h"
#include "runtime/RunDriver.h"
#include "runtime/wndQuestionnaire.h"
#include "shell/QuandrixApp.h"

namespace {

qint64 Microseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
qint64 MonotonicMicroseconds() { return Microseconds(CLOCK_MONOTONIC); }

// The main thread's processor-time clock, readable from the other threads.
clockid_t mainThreadClock = CLOCK_THREAD_CPUTIME_ID;

// The monotonic clock minus the program's clock, from the reading of the
// program's clock that the two monotonic readings around it bracket closest.
qint64 ClockOffset() {
    qint64 best = -1, offset = 0;
    for (int i = 0; i < 200; ++i) {
        const qint64 before = MonotonicMicroseconds();
        const qint64 program = framework::Clock::Get().Microseconds();
        const qint64 after = MonotonicMicroseconds();
        if (best < 0 || after - before < best) {
            best = after - before;
            offset = (before + after) / 2 - program;
        }
    }
    return offset;
}

void AddKeystrokeItem(qSection& section, const QString& column, const QString& keys, bool continues) {
    const QChar cell(4), row(5);
    QString options;
    for (const QChar key : keys) {
        if (!options.isEmpty()) options += row;
        options += QString(key) + cell + key;
    }
    auto item = std::make_shared<qItem>(&section);
    const framework::DictionaryPtr& settings = item->GetSettings();
    settings->SetValue(QStringLiteral("ItemType"), QStringLiteral("Keystroke Response"));
    settings->SetValue(QStringLiteral("RecordResponse"), QStringLiteral("TRUE"));
    settings->SetValue(QStringLiteral("ColumnName"), column);
    settings->SetValue(QStringLiteral("Options"), options);
    settings->SetValue(QStringLiteral("ContinueOnKeystroke"), continues ? "TRUE" : "FALSE");
    item->FromDictionary(settings);
    section.InsertItem(section.Items.size(), item);
}

// Writes the questionnaire's form.qdx into folder.
bool WriteQuestionnaire(const QString& folder, const QString& keys, const QString& endKey) {
    qDoc doc;
    doc.Settings->SetValue(QStringLiteral("ForwardEnabledOnCompletion"), QStringLiteral("FALSE"));
    doc.Settings->SetValue(QStringLiteral("BackButtonEnabled"), QStringLiteral("FALSE"));
    qSection& section = *doc.Sections[0];
    section.GetSettings()->SetValue(QStringLiteral("SectionName"), QStringLiteral("Keys"));
    AddKeystrokeItem(section, QStringLiteral("k"), keys, false);
    AddKeystrokeItem(section, QStringLiteral("end"), endKey, true);
    const QByteArray bytes = doc.AsUtf8();
    doc.Close();
    if (!QDir().mkpath(folder)) return false;
    QFile file(QDir(folder).filePath(QStringLiteral("form.qdx")));
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size();
}

// Notes the monotonic time at which each X key press reaches the program's
// main thread, before Qt makes a key event of it.
class NativeKeyTimes : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // xcb_generic_event_t: the response type in its first byte, 2 for a key press.
        const auto* event = static_cast<const unsigned char*>(message);
        if (type == "xcb_generic_event_t" && (event[0] & 0x7f) == 2)
            times.push_back({event[1], MonotonicMicroseconds(), Microseconds(CLOCK_THREAD_CPUTIME_ID)});
        return false;
    }
    // The key code (the event's detail byte), the time and the main thread's
    // processor time of each press.
    struct Time {
        int keycode;
        qint64 time, cpu;
    };
    std::vector<Time> times;
};

// The key presses as Qt's event reader thread takes them from the X
// connection: the xcb functions it reads with are wrapped below (this program
// exports them, so Qt's X plugin calls these first).
// The program's listener thread reads its own connection with the same
// functions: its presses are noted apart.
struct ReaderTime {
    int keycode;
    qint64 time, mainCpu;
};
struct ReaderTimes {
    static constexpr int kKept = 200000;
    ReaderTime times[kKept];
    std::atomic<int> count{0};

    // Only one thread reads each connection.
    void Note(int keycode, qint64 now) {
        const int n = count.load(std::memory_order_relaxed);
        if (n == kKept) return;
        times[n] = {keycode, now, Microseconds(mainThreadClock)};
        count.store(n + 1, std::memory_order_release);
    }
};
ReaderTimes readerTimes, listenerTimes;
// Qt's connection, once the application stands (before, Qt's is the only one).
std::atomic<const void*> qtConnection{nullptr};

void NoteRead(const void* connection, const void* event) {
    const auto* bytes = static_cast<const unsigned char*>(event);
    if (bytes == nullptr) return;
    const void* qt = qtConnection.load(std::memory_order_relaxed);
    const bool isQt = qt == nullptr || qt == connection;
    // A key press (2), or on the listener's connection the input extension's
    // raw key press (a generic event, 35, of type 13, the key code at byte 16).
    int keycode = -1;
    if ((bytes[0] & 0x7f) == 2) {
        keycode = bytes[1];
    } else if (!isQt && (bytes[0] & 0x7f) == 35) {
        quint16 type = 0;
        quint32 detail = 0;
        std::memcpy(&type, bytes + 8, sizeof type);
        std::memcpy(&detail, bytes + 16, sizeof detail);
        if (type == 13) keycode = int(detail);
    }
    if (keycode < 0) return;
    (isQt ? readerTimes : listenerTimes).Note(keycode, MonotonicMicroseconds());
}

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

wndQuestionnaire* RunWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<wndQuestionnaire*>(widget)) return window;
    return nullptr;
}

} // namespace

extern "C" {
struct xcb_connection_t;
struct xcb_generic_event_t;
using ReadEvent = xcb_generic_event_t* (*)(xcb_connection_t*);
using Connect = xcb_connection_t* (*)(const char*, int*);

xcb_connection_t* xcb_connect(const char* display, int* screen) {
    static const Connect real = Real<Connect>("xcb_connect");
    // Qt's own connection is made before qtConnection is set.
    if (qtConnection.load() != nullptr && qgetenv("KEYS_LISTENER") == "0") return nullptr;
    return real(display, screen);
}

xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* connection) {
    static const ReadEvent real = Real<ReadEvent>("xcb_wait_for_event");
    xcb_generic_event_t* event = real(connection);
    NoteRead(connection, event);
    return event;
}
xcb_generic_event_t* xcb_poll_for_event(xcb_connection_t* connection) {
    static const ReadEvent real = Real<ReadEvent>("xcb_poll_for_event");
    xcb_generic_event_t* event = real(connection);
    NoteRead(connection, event);
    return event;
}
xcb_generic_event_t* xcb_poll_for_queued_event(xcb_connection_t* connection) {
    static const ReadEvent real = Real<ReadEvent>("xcb_poll_for_queued_event");
    xcb_generic_event_t* event = real(connection);
    NoteRead(connection, event);
    return event;
}
}

int main(int argc, char** argv) {
    if (argc != 4 || QString::fromLocal8Bit(argv[3]).size() != 1) {
        std::fprintf(stderr, "usage: keystroke_driver <folder> <keys> <end key>\n");
        return 2;
    }
    pthread_getcpuclockid(pthread_self(), &mainThreadClock);
    framework::Application qtApp(argc, argv);
    if (auto* x11 = qtApp.nativeInterface<QNativeInterface::QX11Application>())
        qtConnection.store(x11->connection());
    QApplication::setApplicationName(QStringLiteral("Quandrix"));
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QuandrixApp app;
    InstallProgram(app, ProgramSeams::Real);
    app.InitBindings();

    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (QDir(folder).exists() && !QDir(folder).isEmpty()) {
        std::fprintf(stderr, "%s is not empty\n", argv[1]);
        return 2;
    }
    if (!WriteQuestionnaire(folder, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "could not write the questionnaire into %s\n", argv[1]);
        return 1;
    }
    std::printf("offset_us %lld\n", static_cast<long long>(ClockOffset()));
    std::fflush(stdout);

    // Watches for the page to stand on screen, then stops watching, so that
    // nothing of this program's own runs while the keys come.
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        wndQuestionnaire* window = RunWindow();
        if (window == nullptr || window->Run().TimeSectionStarted() <= 0 || window->windowHandle() == nullptr
            || !window->windowHandle()->isExposed())
            return;
        watch.stop();
        // KEYS_STOP_TIMERS=1 (for comparison only): the run window's own timers
        // are stopped while the keys come, so that none of their work falls
        // between a press and its recording.
        if (qEnvironmentVariableIntValue("KEYS_STOP_TIMERS") == 1) {
            window->EventTimer->SetMode(framework::TimerMode::Off);
            window->ButtonPrimer->SetMode(framework::TimerMode::Off);
        }
        std::printf("window %llu\nsection_us %.0f\nready\n", static_cast<unsigned long long>(window->winId()),
                    window->Run().TimeSectionStarted());
        std::fflush(stdout);
    });
    watch.start();

    NativeKeyTimes native;
    native.times.reserve(100000);
    qtApp.installNativeEventFilter(&native);
    QuestionnaireUtils::RunQuestionnaire(framework::FolderItem(folder));
    qtApp.removeNativeEventFilter(&native);
    for (auto [kind, times] : {std::pair{"reader", &readerTimes}, std::pair{"listen", &listenerTimes}})
        for (int i = 0, n = times->count.load(std::memory_order_acquire); i < n; ++i)
            std::printf("%s %d %lld %lld\n", kind, times->times[i].keycode,
                        static_cast<long long>(times->times[i].time), static_cast<long long>(times->times[i].mainCpu));
    for (const NativeKeyTimes::Time& t : native.times)
        std::printf("native %d %lld %lld\n", t.keycode, static_cast<long long>(t.time), static_cast<long long>(t.cpu));

    const QFileInfoList files = QDir(QDir(folder).filePath(QStringLiteral("Data"))).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) std::printf("data %s\n", qPrintable(file.absoluteFilePath()));
    std::fflush(stdout);
    return files.size() == 1 ? 0 : 1;
}
