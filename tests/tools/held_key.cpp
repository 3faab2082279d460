// Shows a test run's page that records the key "j", on the X display the
// environment names, with the program's real clock, and tells what the page
// recorded of the keys a person (a script driving the X server) pressed there.
//
// It prints "ready" once the page has the keyboard. Each line then read from
// its standard input asks, once the key is up (the last key event of the X
// server a release, and nothing more for 300 ms), for a report: "presses N",
// the key presses the X server sent so far (a key held down is sent again and
// again), and "entry TEXT", the page's record of "j". End of input ends it.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <unistd.h>

#ifdef QUANDRIX_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Clock.h"
#include "framework/TestFailure.h"
#include "framework/TestSeams.h"
#include "runtime/wndQuestionnaire.h"

namespace {

// Counts the X server's key presses and notes when its last key event came.
class KeyEvents : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || message == nullptr) return false;
        const int kind = static_cast<const unsigned char*>(message)[0] & 0x7f;
        if (kind != 2 && kind != 3) return false;
        if (kind == 2) ++presses;
        up = kind == 3;
        since.restart();
        return false;
    }
    int presses = 0;
    bool up = true;
    QElapsedTimer since;
};

void Say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    framework::InstallTestSeams();
    framework::SetTestFailureHandler([](const QString& what) { Say("failure " + what.toUtf8()); });
    // The program's own clock: key presses are stamped as in a participant's run.
    framework::Clock::Install(nullptr);
#ifdef QUANDRIX_HAVE_XCB
    // The X server repeats a key held down (as "xset r on" asks).
    if (xcb_connection_t* x = xcb_connect(nullptr, nullptr); x != nullptr) {
        const uint32_t on = XCB_AUTO_REPEAT_MODE_ON;
        xcb_change_keyboard_control(x, XCB_KB_AUTO_REPEAT_MODE, &on);
        xcb_flush(x);
        xcb_disconnect(x);
    }
#endif

    KeyEvents keys;
    keys.since.start();
    app.installNativeEventFilter(&keys);

    qDoc doc;
    qSection* section = doc.Sections.first().get();
    auto item = std::make_shared<qItem>(section);
    item->ItemType = QStringLiteral("Keystroke Response");
    item->GetSettings()->SetValue(QStringLiteral("ItemType"), item->ItemType);
    item->SetColumnName(QStringLiteral("k"));
    item->GetSettings()->SetValue(QStringLiteral("Options"), QStringLiteral("j") + QChar(4) + QStringLiteral("jay"));
    section->InsertItem(0, item);

    auto window = std::make_unique<wndQuestionnaire>(true);
    window->AttachDoc(&doc);
    window->Run().CurrentSection = 0;
    window->BuildSection(0);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 20000)) {
        Say("no keyboard");
        return 1;
    }
    Say("ready");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            doc.Close();
            app.quit();
            return;
        }
        if (!QTest::qWaitFor([&] { return keys.up && keys.since.elapsed() >= 300; }, 20000)) Say("key still down");
        Say("presses " + QByteArray::number(keys.presses));
        Say("entry " + (window->Run().Results->HasKey(QStringLiteral("k")) ? window->Run().Results->Value(QStringLiteral("k")) : QString())
                           .toUtf8());
    });
    return app.exec();
}
