// Shows a test run's page that records the key "j", on the X display the
// environment names, with the program's real clock, and tells what the page
// recorded of the keys a person (a script driving the X server) pressed there.
//
// It prints "ready" once the page has the keyboard. Each line then read from
// its standard input asks, once the key is up (the last key event of the X
// server a release, and nothing more for 300 ms), for a report: "presses N",
// the key presses the X server sent so far (a key held down is sent again and
// again), and "entry TEXT", the page's record of "j". End of input ends it.
#include <QApplication>
#include <memory>

#ifdef QUANDRIX_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "KeyReport.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Clock.h"
#include "framework/TestFailure.h"
#include "framework/TestSeams.h"
#include "runtime/wndQuestionnaire.h"

using keyreport::Say;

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

    keyreport::KeysSeen keys;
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
    window->Run().StartAt(0);
    window->BuildSection(0);
    if (!keyreport::ShowWithKeyboard(*window)) return 1;
    Say("ready");

    keyreport::ReportOnEachLine(
        keys,
        [&] {
            Say("presses " + QByteArray::number(qsizetype(keys.arrived.size())));
            Say("entry " + (window->Run().Results()->HasKey(QStringLiteral("k")) ? window->Run().Results()->Value(QStringLiteral("k"))
                                                                                : QString())
                               .toUtf8());
        },
        [&] { doc.Close(); });
    return app.exec();
}
