// The window system's key presses and releases read as they come to the main
// thread, before Qt makes key events of them.

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <vector>

#include "framework/Clock.h"
#include "framework/KeyArrivals.h"
#include "framework/TestSeams.h"
#include "support/XcbEvent.h"

using framework::TestClock;
using testsupport::XcbEvent;

namespace {

// The notes as they came: "press 38 at 16909060, read 1000", "release 38 at 7".
class Recorded : public framework::KeyArrivals {
public:
    // Each press is recorded as one note holding the keycode, the server's time and the clock
    // stamp. For example, server time 0x01020304 prints as 16909060.
    void PressArrived(quint32 keycode, quint32 serverTime, qint64 stamp) override {
        notes.push_back(QStringLiteral("press %1 at %2, read %3").arg(keycode).arg(serverTime).arg(stamp));
    }
    void ReleaseArrived(quint32 keycode, quint32 serverTime) override {
        notes.push_back(QStringLiteral("release %1 at %2").arg(keycode).arg(serverTime));
    }
    // Only the word "heard" is recorded, and neither test expects it. So a call from the filter
    // would add a note and fail the comparisons.
    void PressHeard(quint32, quint32, qint64, bool) override { notes.push_back(QStringLiteral("heard")); }
    std::vector<QString> notes;
};

// In the X protocol, response type 2 is a key press, 3 a key release and 4 a button press. Bit
// 0x80 marks an event sent by another client, and the filter must clear it to still note the
// press.
TEST(KeyArrivalsTest, NotesXKeyPressesAndReleasesOnlyAndLetsEveryEventGoOn) {
    struct Case {
        const char* name;
        QByteArray type;
        unsigned char response;
        char noted;  // 'p' a press, 'r' a release, 0 nothing
    };
    const std::vector<Case> cases = {
        {"a key press", "xcb_generic_event_t", 2, 'p'},
        {"a key press sent by another client", "xcb_generic_event_t", 2 | 0x80, 'p'},
        {"a key release", "xcb_generic_event_t", 3, 'r'},
        {"a button press", "xcb_generic_event_t", 4, 0},
        {"another platform's event", "windows_generic_MSG", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded arrivals;
        // Every case uses keycode 38 and server time 0x01020304.
        auto event = XcbEvent(c.response, 38, 0x01020304);
        // The press's stamp must equal this reading exactly, so the test clock does not move
        // between this read and the filter's.
        const qint64 before = TestClock().Microseconds();
        // The filter returns false in every case, even when it notes the event, so Qt goes on to
        // handle it.
        EXPECT_FALSE(arrivals.nativeEventFilter(c.type, event.data(), nullptr));
        std::vector<QString> expected;
        if (c.noted == 'p') expected.push_back(QStringLiteral("press 38 at 16909060, read %1").arg(before));
        if (c.noted == 'r') expected.push_back(QStringLiteral("release 38 at 16909060"));
        EXPECT_EQ(arrivals.notes, expected);
    }
}

TEST(KeyArrivalsTest, PressesAndReleasesAreNotedInTheOrderTheyComeWithTheClocksReadingForAPress) {
    Recorded arrivals;
    QAbstractEventDispatcher::instance()->installNativeEventFilter(&arrivals);
    const auto arrive = [](unsigned char type, unsigned char keycode, quint32 serverTime) {
        auto event = XcbEvent(type, keycode, serverTime);
        qintptr result = 0;
        EXPECT_FALSE(QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event.data(), &result));
    };
    const qint64 start = TestClock().Microseconds();
    arrive(2, 38, 100);
    // The second press is read 700 microseconds later, so its stamp is start + 700.
    TestClock().Advance(700);
    arrive(3, 38, 760);
    // The largest keycode and server time, with the sent bit set, come through unchanged:
    // 0xffffffff prints as 4294967295.
    arrive(2 | 0x80, 255, 0xffffffffu);
    arrive(3 | 0x80, 8, 0);
    QAbstractEventDispatcher::instance()->removeNativeEventFilter(&arrivals);
    // Once the filter is removed, this press at 800 is not noted.
    arrive(2, 38, 800);
    EXPECT_EQ(arrivals.notes, (std::vector<QString>{
                                  QStringLiteral("press 38 at 100, read %1").arg(start),
                                  QStringLiteral("release 38 at 760"),
                                  QStringLiteral("press 255 at 4294967295, read %1").arg(start + 700),
                                  QStringLiteral("release 8 at 0"),
                              }));
}

} // namespace
