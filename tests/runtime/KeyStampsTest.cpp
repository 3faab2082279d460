#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "framework/Clock.h"
#include "framework/TestSeams.h"
#include "framework/TextField.h"
#include "runtime/KeyStamps.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/WindowDriver.h"
#include "support/XcbEvent.h"

using framework::TestClock;
using framework::TestMessages;
using testsupport::XcbEvent;

namespace {

struct Noted {
    quint32 keycode, serverTime;
    qint64 stamp;
};
struct Taken {
    quint32 scanCode;
    quint64 timestamp;
    qint64 stamp;  // expected; 0 for none
};

TEST(KeyStampsTest, KeyEventsFindTheirPressesInOrder) {
    struct Case {
        const char* name;
        std::vector<Noted> noted;
        std::vector<Taken> taken;
        int left;
    };
    const std::vector<Case> cases = {
        {"each key event finds its own press", {{38, 100, 1000}, {56, 130, 1300}},
         {{38, 100, 1000}, {56, 130, 1300}}, 0},
        {"the same key pressed twice is told apart by the server's time", {{38, 100, 1000}, {38, 140, 1400}},
         {{38, 140, 1400}, {38, 100, 0}}, 0},
        {"a press that found no key event (Shift) goes with the next key", {{50, 90, 900}, {38, 100, 1000}},
         {{38, 100, 1000}, {50, 90, 0}}, 0},
        {"a key event without a native press has none", {{38, 100, 1000}}, {{0, 0, 0}, {38, 100, 1000}}, 0},
        {"no match: another key or another time, the notes are kept", {{38, 100, 1000}},
         {{39, 100, 0}, {38, 101, 0}}, 1},
        {"the server's time compared in its 32 bits", {{38, 0xfffffff0u, 1000}},
         {{38, 0x1fffffff0ull, 1000}}, 0},
        {"the clock reading is kept whole", {{255, 7, 0x123456789abcll}}, {{255, 7, 0x123456789abcll}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyStamps stamps;
        for (const Noted& n : c.noted) stamps.Note(n.keycode, n.serverTime, n.stamp);
        for (const Taken& t : c.taken) EXPECT_EQ(stamps.Take(t.scanCode, t.timestamp).stamp, t.stamp) << t.scanCode;
        EXPECT_EQ(stamps.Count(), c.left);
    }
}

TEST(KeyStampsTest, BothReadersNotesOfAPressJoinAndTheEarlierReadingIsTaken) {
    using Source = KeyStamps::Source;
    constexpr Source M = Source::MainThread, L = Source::Listener;
    struct Note {
        quint32 keycode, serverTime;
        qint64 stamp;
        Source from;
    };
    struct Case {
        const char* name;
        std::vector<Note> noted;
        std::vector<Taken> taken;
        int left;
    };
    const std::vector<Case> cases = {
        {"listener first, then the main thread", {{38, 100, 1000, L}, {38, 100, 1300, M}}, {{38, 100, 1000}}, 0},
        {"main thread first, then the listener", {{38, 100, 1300, M}, {38, 100, 1000, L}}, {{38, 100, 1000}}, 0},
        {"the listener kept from running reads later than the main thread", {{38, 100, 1300, M}, {38, 100, 1500, L}},
         {{38, 100, 1300}}, 0},
        {"the listener alone (the main thread has not got the press yet)", {{38, 100, 1000, L}},
         {{38, 100, 1000}}, 0},
        {"the main thread alone (a press the listener did not get)", {{38, 100, 1300, M}}, {{38, 100, 1300}}, 0},
        {"the listener runs behind: its notes join the main thread's in order",
         {{38, 100, 1300, M}, {56, 130, 1600, M}, {38, 100, 1000, L}, {56, 130, 1500, L}},
         {{38, 100, 1000}, {56, 130, 1500}}, 0},
        {"the same key twice in one millisecond: each reader's notes paired in order",
         {{38, 100, 1000, L}, {38, 100, 1100, L}, {38, 100, 1300, M}, {38, 100, 1400, M}},
         {{38, 100, 1000}, {38, 100, 1100}}, 0},
        {"a press noted twice by one reader is two presses", {{38, 100, 1300, M}, {38, 100, 1400, M}},
         {{38, 100, 1300}}, 1},
        {"a note of the listener for another key or time is not joined",
         {{38, 100, 1300, M}, {38, 101, 1000, L}, {39, 100, 1100, L}}, {{38, 100, 1300}, {38, 101, 1000}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyStamps stamps;
        for (const Note& n : c.noted) stamps.Note(n.keycode, n.serverTime, n.stamp, n.from);
        for (const Taken& t : c.taken) EXPECT_EQ(stamps.Take(t.scanCode, t.timestamp).stamp, t.stamp) << t.scanCode;
        EXPECT_EQ(stamps.Count(), c.left);
    }
    // Notes of a reader that fell behind, for presses older than one taken,
    // are not kept (they would push newer presses out); one of the same
    // millisecond may be a press still to come. The server's time wraps.
    struct Late {
        quint32 taken, late;
        int kept;
    };
    for (const Late& c : std::vector<Late>{{100, 99, 0}, {100, 100, 1}, {100, 101, 1}, {5, 0xfffffff0u, 0},
                                           {0xfffffff0u, 5, 1}}) {
        SCOPED_TRACE(c.late);
        KeyStamps stamps;
        stamps.Note(38, c.taken, 1300, M);
        EXPECT_EQ(stamps.Take(38, c.taken).stamp, 1300);
        for (int i = 0; i < 40; ++i) stamps.Note(39, c.late, 1000 + i, L);
        EXPECT_EQ(stamps.Count(), c.kept ? 32 : 0);
    }
}

TEST(KeyStampsTest, AReadingLaterThanItsStampsMillisecondIsTakenAtThatBound) {
    // The program's clock reads a second less than the monotonic clock: the
    // server's millisecond 5000 begins at the program's 4,000,000 us.
    constexpr qint64 kOffset = -1000000;
    constexpr qint64 kAfterWrap = (qint64(1) << 32) * 1000 + kOffset;  // the server's 0 after its time wrapped once
    using Source = KeyStamps::Source;
    constexpr Source M = Source::MainThread, L = Source::Listener;
    struct Case {
        const char* name;
        qint64 stampLength;  // 0: the server's time is not used
        quint32 serverTime;
        qint64 listener, main;  // 0: not noted by that reader
        qint64 taken;
        qint64 made;  // when the press was made: the server's millisecond where it is this machine's clock
    };
    constexpr qint64 kServers = 4000000;  // the server's millisecond 5000 on the program's clock
    constexpr qint64 kBeforeWrap = kAfterWrap - 1000;  // its last millisecond before its time wraps
    const std::vector<Case> cases = {
        {"within the stamp's millisecond: as read", 1000, 5000, 4000300, 0, 4000300, kServers},
        {"at the millisecond's end: as read", 1000, 5000, 4001000, 0, 4001000, kServers},
        {"held up 3.2 ms: the millisecond's end", 1000, 5000, 4003200, 0, 4001000, kServers},
        {"the earlier reader first, then the bound", 1000, 5000, 4003500, 4003200, 4001000, kServers},
        {"the main thread's reading is bounded too", 1000, 5000, 0, 4002000, 4001000, kServers},
        {"50 ms after the stamp: still this machine's clock", 1000, 5000, 4050900, 0, 4001000, kServers},
        {"51 ms after: taken for another clock, as read", 1000, 5000, 4051000, 0, 4051000, 4051000},
        {"before the stamp: another clock, as read", 1000, 5000, 3999000, 0, 3999000, 3999000},
        {"a coarse clock's tick is added", 2000, 5000, 4001500, 0, 4001500, kServers},
        {"a coarse clock's tick is added, then bound", 2000, 5000, 4002700, 0, 4002000, kServers},
        {"the server's last millisecond before its time wraps", 1000, 0xffffffffu, kAfterWrap - 200, 0,
         kAfterWrap - 200, kBeforeWrap},
        {"read 1.5 ms after the server's time wrapped", 1000, 0xffffffffu, kAfterWrap + 1500, 0, kAfterWrap,
         kBeforeWrap},
        {"no server clock in use: as read", 0, 5000, 4003200, 0, 4003200, 4003200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyStamps stamps;
        if (c.stampLength > 0) stamps.UseServerClock(kOffset, c.stampLength);
        if (c.listener != 0) stamps.Note(38, c.serverTime, c.listener, L);
        if (c.main != 0) stamps.Note(38, c.serverTime, c.main, M);
        const KeyStamps::Arrival arrival = stamps.Take(38, c.serverTime);
        EXPECT_EQ(arrival.stamp, c.taken);
        EXPECT_EQ(arrival.made, c.made);
    }
}

TEST(KeyStampsTest, NotesFromAnotherThreadAreNeitherLostNorMixed) {
    // The listener thread notes presses, at most a few ahead of the main
    // thread, while the main thread notes and takes them.
    KeyStamps stamps;
    constexpr quint32 kPresses = 20000;
    std::atomic<quint32> taken{0};
    std::thread listener([&] {
        for (quint32 i = 1; i <= kPresses; ++i) {
            while (i > taken.load() + 8) std::this_thread::yield();
            stamps.Note(8 + i % 200, i, qint64(i) * 10, KeyStamps::Source::Listener);
        }
    });
    int wrong = 0;
    for (quint32 i = 1; i <= kPresses; ++i) {
        stamps.Note(8 + i % 200, i, qint64(i) * 10 + 5, KeyStamps::Source::MainThread);
        const qint64 stamp = stamps.Take(8 + i % 200, i).stamp;
        // Its own press's reading: the listener's, or the main thread's when that came first.
        wrong += stamp != qint64(i) * 10 && stamp != qint64(i) * 10 + 5;
        taken.store(i);
    }
    listener.join();
    EXPECT_EQ(wrong, 0);
}

TEST(KeyStampsTest, APressRightAfterItsKeysReleaseAtTheSameTimeIsARepeatUnlessTheKeyboardSentIt) {
    using Origin = KeyStamps::Origin;
    struct Event {
        unsigned char type;  // 2 press, 3 release, 0 the listener's raw press
        unsigned char keycode;
        quint32 serverTime;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        quint32 taken;  // the press of key 38 at this time is taken
        Origin origin;
    };
    const std::vector<Case> cases = {
        {"a first press", {{2, 38, 100}}, 100, Origin::Unknown},
        {"the keyboard's press", {{0, 38, 100}, {2, 38, 100}}, 100, Origin::Keyboard},
        {"the server's repeat", {{2, 38, 100}, {3, 38, 760}, {2, 38, 760}}, 760, Origin::Repeat},
        {"the listener noted it after the main thread", {{2, 38, 100}, {2, 38, 140}, {0, 38, 140}}, 140,
         Origin::Keyboard},
        {"pressed again later", {{2, 38, 100}, {3, 38, 160}, {2, 38, 300}}, 300, Origin::Unknown},
        {"another key released at that time", {{2, 38, 100}, {3, 39, 300}, {2, 38, 300}}, 300, Origin::Unknown},
        {"released and pressed within a millisecond by a script: the raw press tells",
         {{2, 38, 100}, {3, 38, 300}, {0, 38, 300}, {2, 38, 300}}, 300, Origin::Keyboard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyStamps stamps;
        for (const Event& e : c.events) {
            if (e.type == 0) {
                stamps.Note(e.keycode, e.serverTime, 1, KeyStamps::Source::Listener, Origin::Keyboard);
                continue;
            }
            auto event = XcbEvent(e.type, e.keycode, e.serverTime);
            stamps.nativeEventFilter("xcb_generic_event_t", event.data(), nullptr);
        }
        const KeyStamps::Arrival arrival = stamps.Take(38, c.taken);
        EXPECT_NE(arrival.stamp, 0);
        EXPECT_EQ(arrival.origin, c.origin);
    }
}

TEST(KeyStampsTest, OnlyTheLatestPressesAreKept) {
    KeyStamps stamps;
    for (quint32 i = 0; i < 100; ++i) stamps.Note(10 + i % 50, i, 1000 + i);
    EXPECT_EQ(stamps.Count(), 32);
    EXPECT_EQ(stamps.Take(10 + 67 % 50, 67).stamp, 0);  // given way
    EXPECT_EQ(stamps.Take(10 + 70 % 50, 70).stamp, 1070);
    EXPECT_EQ(stamps.Take(10 + 99 % 50, 99).stamp, 1099);
    EXPECT_EQ(stamps.Count(), 0);
}

// The X key event of type (2 a press, 3 a release) of keycode at serverTime
// reaching the program now, through the native event filters the run window
// installs.
void ReachTheProgram(unsigned char type, unsigned char keycode, quint32 serverTime) {
    auto event = XcbEvent(type, keycode, serverTime);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event.data(), &result);
}

// A run window whose page answers the key "a", shown since `shown`.
class KeyStampsRunTest : public runtest::RunWindowFixture {
protected:
    void SetUp() override {
        RunWindowFixture::SetUp();
        doc = std::make_unique<qDoc>();
        OpenWindow();
        window->Run().SetKeysForTesting({{"a", "", "k", false}});
        shown = TestClock().Microseconds();
        window->Run().SetPageStartForTesting(double(shown));
        window->Run().SetPauseStartForTesting(-1);
    }

    // The X key press of keycode at serverTime reaching the program now.
    void Arrive(unsigned char keycode, quint32 serverTime) { ReachTheProgram(2, keycode, serverTime); }
    // The X key release of keycode at serverTime reaching the program now.
    void Depart(unsigned char keycode, quint32 serverTime) { ReachTheProgram(3, keycode, serverTime); }
    // The key event Qt makes of such a press, handled now, where Qt delivers
    // it: to the control with the focus, else the window; autoRepeat: what Qt
    // found of it.
    void Handle(quint32 keycode, quint32 serverTime, bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, keycode, 'a', 0, QStringLiteral("a"), autoRepeat);
        event.setTimestamp(serverTime);
        QApplication::sendEvent(Target(), &event);
    }
    // The key's release as a key event (the run records none).
    void HandleRelease(quint32 keycode, quint32 serverTime, bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, keycode, 'a', 0, QStringLiteral("a"), autoRepeat);
        event.setTimestamp(serverTime);
        QApplication::sendEvent(Target(), &event);
    }
    // A text field on the page, shown, with the focus; nil when it could not be made so.
    framework::TextField* FocusedField() {
        auto* field = dynamic_cast<framework::TextField*>(window->CreateTextResponse(100, 588, false, "t", "", ""));
        if (field == nullptr) return nullptr;
        field->SetVisible(true);
        field->setFocus();
        return window->focusWidget() == field ? field : nullptr;
    }
    QWidget* Target() const { return window->focusWidget() != nullptr ? window->focusWidget() : window.get(); }
    QString Entry() const { return window->Run().Results()->HasKey("k") ? window->Run().Results()->Value("k") : QString(); }

    qint64 shown = 0;
};

TEST_F(KeyStampsRunTest, AKeyIsRecordedWhenItsPressReachedTheProgram) {
    // Arrived at 1 s, handled 3 ms later: recorded at 1 s.
    TestClock().Advance(1000000);
    Arrive(38, 5000);
    TestClock().Advance(3000);
    Handle(38, 5000);
    // A key event whose press was not seen (another time) is taken when handled.
    TestClock().Advance(1000000);
    Arrive(38, 6000);
    TestClock().Advance(2000);
    Handle(38, 6001);
    EXPECT_EQ(Entry(), "=a:1.000000;a:2.005000;");
}

TEST_F(KeyStampsRunTest, APressMadeBeforeThePageStoodIsNeitherRecordedNorTyped) {
    // The page has a field with the focus, as every page with one has.
    framework::TextField* field = FocusedField();
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* name;
        qint64 arrived;  // microseconds from the page's start to the press's arrival
        const char* entry;
        const char* typed;
    };
    const Case cases[] = {
        {"half a second before", -500000, "", ""},
        {"a microsecond before", -1, "", ""},
        {"as the page stood", 0, "=a:0.000000;", "a"},
        {"a millisecond after", 1000, "=a:0.001000;", "a"},
    };
    quint32 serverTime = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (window->Run().Results()->HasKey("k")) window->Run().Results()->Remove("k");
        field->SetText("");
        TestClock().Advance(1000000);
        serverTime += 2000;
        if (c.arrived < 0) {
            Arrive(38, serverTime);
            TestClock().Advance(-c.arrived);
        }
        // The page is built, after the press arrived or before...
        window->Run().SetPageStartForTesting(double(TestClock().Microseconds()));
        if (c.arrived >= 0) {
            TestClock().Advance(c.arrived);
            Arrive(38, serverTime);
        }
        // ...and its key event is handled once it stands, a millisecond later.
        TestClock().Advance(1000);
        Handle(38, serverTime);
        EXPECT_EQ(Entry(), c.entry);
        EXPECT_EQ(field->Text(), c.typed);
    }
}

TEST_F(KeyStampsRunTest, AKeyHeldDownSinceBeforeThePageStoodTypesNothingIntoIt) {
    // The key that moved the run on is still held when the new page stands:
    // its repeats are no typing of the participant's on the new page. A key
    // pressed and held on the page types as it would anywhere.
    framework::TextField* field = FocusedField();
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* name;
        bool pressedBefore;  // pressed on the page before, else on the page
        bool noted;          // the server's events were seen (X), else only Qt's key events
        const char* entry;
        const char* typed;
    };
    const Case cases[] = {
        {"held from the page before, X", true, true, "", ""},
        {"held from the page before, no X", true, false, "", ""},
        {"pressed and held on the page, X", false, true, "=a:0.001000;", "aaa"},
        {"pressed and held on the page, no X", false, false, "=a:0.001000;", "aaa"},
    };
    quint32 serverTime = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock().Advance(1000000);
        serverTime += 2000;
        const auto press = [&](quint32 time) {
            if (c.noted) Arrive(38, time);
            Handle(38, time);
        };
        if (c.pressedBefore) press(serverTime);
        // The page stands; what the press did on the page before is cleared.
        TestClock().Advance(1000);
        window->Run().SetPageStartForTesting(double(TestClock().Microseconds()));
        if (window->Run().Results()->HasKey("k")) window->Run().Results()->Remove("k");
        field->SetText("");
        TestClock().Advance(1000);
        if (!c.pressedBefore) press(serverTime);
        // The server repeats the key held down: a release and a press of the
        // same time, 660 ms after the press and every 40 ms after that.
        for (const quint32 repeat : {serverTime + 660, serverTime + 700}) {
            TestClock().Advance(40000);
            if (c.noted) {
                Depart(38, repeat);
                Arrive(38, repeat);
            }
            HandleRelease(38, repeat, true);
            Handle(38, repeat, true);
        }
        EXPECT_EQ(Entry(), c.entry);
        EXPECT_EQ(field->Text(), c.typed);
    }
}

TEST_F(KeyStampsRunTest, AKeyHeldDownIsRecordedOnceWhateverQtMadeOfItsRepeats) {
    // What reaches the program, one step at a time: the server's events as the
    // filter sees them (of key 38 unless said), and the key events Qt makes of
    // them, with what Qt found (a repeat or not).
    enum Kind { ServerPress, ServerRelease, QtPress, QtRepeat, QtRelease };
    struct Step {
        Kind kind;
        quint32 serverTime;
        unsigned char keycode = 38;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* entry;
    };
    // Held from 5000: the server repeats it at 5660, 5700 and 5740 (a release
    // and a press of the same time each), and the key comes up at 5765.
    const std::vector<Case> cases = {
        {"Qt found every repeat",
         {{ServerPress, 5000}, {QtPress, 5000},
          {ServerRelease, 5660}, {ServerPress, 5660}, {QtRelease, 5660}, {QtRepeat, 5660},
          {ServerRelease, 5700}, {ServerPress, 5700}, {QtRelease, 5700}, {QtRepeat, 5700},
          {ServerRelease, 5765}, {QtRelease, 5765}},
         "=a:1.000000;"},
        // Qt looks for a repeat's press behind its release when it handles the
        // release; a press that had not arrived by then it takes for a new one.
        {"the repeats' presses came after Qt had handled their releases",
         {{ServerPress, 5000}, {QtPress, 5000},
          {ServerRelease, 5660}, {QtRelease, 5660}, {ServerPress, 5660}, {QtPress, 5660},
          {ServerRelease, 5700}, {QtRelease, 5700}, {ServerPress, 5700}, {QtPress, 5700},
          {ServerRelease, 5740}, {ServerPress, 5740}, {QtRelease, 5740}, {QtPress, 5740},
          {ServerRelease, 5765}, {QtRelease, 5765}},
         "=a:1.000000;"},
        {"pressed again after it came up: two presses",
         {{ServerPress, 5000}, {QtPress, 5000}, {ServerRelease, 5100}, {QtRelease, 5100}, {ServerPress, 5300},
          {QtPress, 5300}},
         "=a:1.000000;a:1.000000;"},
        {"another key's release at the same time is no repeat of this one",
         {{ServerPress, 5000}, {QtPress, 5000}, {ServerRelease, 5300, 39}, {ServerPress, 5300}, {QtPress, 5300}},
         "=a:1.000000;a:1.000000;"},
        {"a repeat Qt found of a press the filter did not see", {{QtRepeat, 5660}}, ""},
    };
    quint32 later = 0;  // each case later than the one before, as the server's time runs on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (window->Run().Results()->HasKey("k")) window->Run().Results()->Remove("k");
        window->Run().SetPageStartForTesting(double(TestClock().Microseconds()));
        TestClock().Advance(1000000);
        later += 10000;
        for (const Step& step : c.steps) {
            const quint32 time = later + step.serverTime;
            switch (step.kind) {
            case ServerPress: Arrive(step.keycode, time); break;
            case ServerRelease: Depart(step.keycode, time); break;
            case QtPress: Handle(step.keycode, time); break;
            case QtRepeat: Handle(step.keycode, time, true); break;
            case QtRelease: HandleRelease(step.keycode, time); break;
            }
        }
        EXPECT_EQ(Entry(), c.entry);
    }
}


// A participant's run whose keys reach the program as the X server's events
// do: each press noted as it arrives (the native event filter the window
// installs), its key event handled later, where Qt delivers it.
class PressesAroundAPageTest : public runtest::RunWindowFixture {
protected:
    static void Arrive(unsigned char keycode, quint32 serverTime) { ReachTheProgram(2, keycode, serverTime); }
    static void Handle(wndQuestionnaire& w, unsigned char keycode, quint32 serverTime, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A + (text[0].unicode() - 'a'), Qt::NoModifier, keycode, 0, 0, text);
        event.setTimestamp(serverTime);
        QApplication::sendEvent(w.focusWidget() != nullptr ? w.focusWidget() : &w, &event);
    }
};

TEST_F(PressesAroundAPageTest, APressMadeWhileThePageBeforeIsLeftIsNoAnswerAndPressesDuringThePauseCount) {
    using runtest::Table;
    // Page 1: "a" goes on. Page 2: "a" is recorded, "b" goes on after a pause
    // of two seconds; a field to type into. Page 3: "a".
    doc = runtest::RunDocument(3);
    doc->Settings->SetValue("ForwardEnabledOnCompletion", "FALSE");
    runtest::AddItem(*doc, 0, "Keystroke Response", "k0", {{"Options", Table({{"a"}})}, {"ContinueOnKeystroke", "TRUE"}});
    runtest::AddItem(*doc, 1, "Keystroke Response", "k1a", {{"Options", Table({{"a"}})}});
    runtest::AddItem(*doc, 1, "Keystroke Response", "k1b", {{"Options", Table({{"b"}})}, {"ContinueOnKeystroke", "TRUE"}});
    runtest::AddItem(*doc, 1, "Text-Response Question", "t1", {{"questiontext", "Anything to add?"}});
    doc->Sections[1]->GetSettings()->SetValue("PauseBeforeSubmit", "2");
    runtest::AddItem(*doc, 2, "Keystroke Response", "k2", {{"Options", Table({{"a"}})}});
    constexpr unsigned char kA = 38, kB = 56;

    testsupport::ScriptWindow("wndQuestionnaire", [&](testsupport::WindowDriver& d) {
        auto& w = static_cast<wndQuestionnaire&>(d.Window());
        const auto lookup = [&](const char* column) { return w.Run().Results()->Lookup(column); };
        QCoreApplication::processEvents();
        TestClock().Advance(1000000);
        // "a" and, 0.3 ms later, "b" reach the program before the main thread
        // handles the first: "a" leaves page 1, and "b" is handled on page 2.
        Arrive(kA, 90000);
        TestClock().Advance(300);
        Arrive(kB, 90000);
        TestClock().Advance(200);
        Handle(w, kA, 90000, "a");
        ASSERT_EQ(w.Run().CurrentSection(), 1);
        EXPECT_EQ(lookup("k0"), "=a:1.000000;");
        const qint64 stood = TestClock().Microseconds();
        const auto at = [&](qint64 since) { TestClock().Advance(stood + since - TestClock().Microseconds()); };
        at(100);
        Handle(w, kB, 90000, "b");
        // Made before page 2 stood, "b" answers nothing there: no record, no
        // pause begun, nothing typed into the page's field.
        EXPECT_FALSE(w.Run().Results()->HasKey("k1b"));
        EXPECT_EQ(w.Run().TimeUserPressedContinue(), -1);
        framework::TextField* field = nullptr;
        for (framework::Control* c : w.TempControls)
            if (auto* f = dynamic_cast<framework::TextField*>(c)) field = f;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(w.focusWidget(), field);
        EXPECT_EQ(field->Text(), "");

        // Pressed on page 2, "b" begins the pause; the keys pressed during it
        // count, and "b" begins it again.
        const auto press = [&](qint64 since, unsigned char keycode, const QString& text) {
            at(since);
            const quint32 serverTime = 90000 + quint32(since / 1000);
            Arrive(keycode, serverTime);
            Handle(w, keycode, serverTime, text);
        };
        press(800000, kB, "b");
        EXPECT_EQ(w.Run().TimeUserPressedContinue(), double(stood + 800000));
        press(1800000, kA, "a");
        press(2500000, kB, "b");
        EXPECT_EQ(w.Run().TimeUserPressedContinue(), double(stood + 2500000));
        EXPECT_EQ(lookup("k1a"), "=a:1.800000;");
        EXPECT_EQ(lookup("k1b"), "=b:0.800000;b:2.500000;");
        at(4400000);
        EXPECT_EQ(w.Run().CurrentSection(), 1);
        // Two seconds after the last "b", the run goes on.
        at(4600000);
        EXPECT_EQ(w.Run().CurrentSection(), 2);
        EXPECT_FALSE(w.Run().Results()->HasKey("k2"));
        w.Run().Done();
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

} // namespace
