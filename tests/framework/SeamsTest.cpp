/*
 * Tests the seams the framework goes through for time, random numbers, messages, modal windows,
 * file choosers, multimedia and system actions, together with the virtual timers, the text
 * bounding and the real dialogs behind them. Most tests use testsupport::SeamTest so that each
 * begins with fresh test seams. A few install a real seam for one test and install nullptr again
 * at its end. On virtual time nothing moves until a test advances the clock, and due timers fire
 * inside that call, in time order.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <limits>
#include <memory>

#include "framework/ChooserSeam.h"
#include "framework/Clock.h"
#include "framework/MediaSeam.h"
#include "framework/MessageSeam.h"
#include "framework/ModalSeam.h"
#include "framework/Random.h"
#include "framework/RuntimeException.h"
#include "framework/SystemSeam.h"
#include "framework/TestSeams.h"
#include "framework/Timer.h"
#include "support/TestSupport.h"

using namespace framework;
using testsupport::FailureCapture;

namespace {

// Milliseconds of virtual time since the clock started.
qint64 VirtualMs() { return (TestClock().Microseconds() - 1) / 1000; }

// Timers that write "name@ms" into a shared log when they fire.
class TimerTest : public testsupport::SeamTest {
protected:
    // Each timer is kept in timers, so it outlives this call and runs until the fixture ends; the
    // unique_ptr keeps the returned reference valid when the vector grows. The period is set
    // before the mode, so the timer starts with that period. The action logs the name with the
    // virtual milliseconds at which it fires.
    Timer& Make(const QString& name, TimerMode mode, int period) {
        auto timer = std::make_unique<Timer>();
        timer->SetPeriod(period);
        timer->Action = [this, name] { log.append(name + QLatin1Char('@') + QString::number(VirtualMs())); };
        timer->SetMode(mode);
        timers.push_back(std::move(timer));
        return *timers.back();
    }

    // Shared by every timer of a test, in firing order.
    QStringList log;
    std::vector<std::unique_ptr<Timer>> timers;
};

} // namespace

// ---- Clock

TEST_F(TimerTest, VirtualTimeStartsAtOneAndMovesMicrosecondsNowAndTicksTogether) {
    VirtualClock& clock = TestClock();
    // Virtual time starts at 1 microsecond, not 0.
    EXPECT_EQ(clock.Microseconds(), 1);
    EXPECT_EQ(clock.Now(), VirtualClock::StartTime());
    clock.AdvanceMilliseconds(1500);
    // 1500 ms adds 1,500,000 microseconds to the starting 1.
    EXPECT_EQ(clock.Microseconds(), 1500001);
    EXPECT_EQ(clock.Now(), VirtualClock::StartTime().addMSecs(1500));
    // Ticks follow the same virtual time.
    EXPECT_EQ(clock.Ticks(), 90);
    clock.Advance(400);
    clock.Advance(600); // sub-millisecond steps add up in Now
    // 400 and 600 microseconds make 1 ms together, so Now moves by 1 ms.
    EXPECT_EQ(clock.Now(), VirtualClock::StartTime().addMSecs(1501));
    clock.Advance(-5000);
    // The negative step is ignored: the count is still 1500001 plus the 1000 just added.
    EXPECT_EQ(clock.Microseconds(), 1501001);

    const QDateTime midnight(QDate(2030, 1, 2), QTime(0, 0), Qt::LocalTime);
    clock.SetNow(midnight);
    clock.AdvanceMilliseconds(250);
    EXPECT_EQ(clock.Now(), midnight.addMSecs(250));
    // SetNow moves only the date and time: the microsecond count goes on from 1501001 and gains
    // 250,000.
    EXPECT_EQ(clock.Microseconds(), 1751001);
}

TEST(RealClock, MicrosecondsAreNeverZeroAndDoNotGoBack) {
    RealClock clock;
    const qint64 first = clock.Microseconds();
    // The test asks only that readings be positive and never go down.
    EXPECT_GT(first, 0);
    EXPECT_GE(clock.Microseconds(), first);
    EXPECT_TRUE(clock.Now().isValid());
}

// ---- Timers on virtual time

TEST_F(TimerTest, ModesFireAsOftenAsTheirPeriodsFit) {
    struct Case { TimerMode mode; int period; int advance; QStringList expected; };
    const Case cases[] = {
        {TimerMode::Single, 100, 99, {}},
        {TimerMode::Single, 100, 350, {"t@100"}},
        {TimerMode::Multiple, 100, 350, {"t@100", "t@200", "t@300"}},
        {TimerMode::Off, 100, 350, {}},
        {TimerMode::Multiple, 0, 3, {"t@1", "t@2", "t@3"}}, // below 1 ms counts as 1 ms
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh virtual clock at 1 microsecond, so the logged times count
        // from 0 again.
        InstallTestSeams();
        log.clear();
        // Made in the loop, so each case's timer is destroyed before the next case begins.
        Timer timer;
        timer.SetPeriod(c.period);
        timer.Action = [this] { log.append(QStringLiteral("t@") + QString::number(VirtualMs())); };
        timer.SetMode(c.mode);
        // 350 ms fits three periods of 100, so Multiple fires at 100, 200 and 300 and Single only
        // at 100, while 99 ms is too short for one. A period of 0 runs as 1 ms and fires at 1, 2
        // and 3.
        TestClock().AdvanceMilliseconds(c.advance);
        EXPECT_EQ(log, c.expected) << int(c.mode) << " " << c.period;
        // A Single timer that has fired turns itself Off; one that has not, as in the 99 ms case,
        // stays Single.
        const TimerMode expectedMode = c.mode == TimerMode::Single && !c.expected.isEmpty() ? TimerMode::Off : c.mode;
        EXPECT_EQ(timer.Mode(), expectedMode);
    }
}

TEST_F(TimerTest, FireInTimeOrderAndInStartOrderAtTheSameInstant) {
    Make("fast", TimerMode::Multiple, 20);
    Make("slow", TimerMode::Multiple, 30);
    Make("late", TimerMode::Single, 60);
    Make("once", TimerMode::Single, 20);
    // At 20 fast and once are due together and fire in start order; slow follows at 30 and fast
    // again at 40.
    TestClock().AdvanceMilliseconds(60); // one step: the schedule is worked through in order
    // At 60 "fast" still goes before "slow", although it fired last: it was started first.
    EXPECT_EQ(log, QStringList({"fast@20", "once@20", "slow@30", "fast@40", "fast@60", "slow@60", "late@60"}));
}

TEST_F(TimerTest, ResetAndANewPeriodRestartFromNowButTheSameModeDoesNot) {
    Timer& reset = Make("reset", TimerMode::Single, 100);
    Timer& period = Make("period", TimerMode::Single, 100);
    Timer& same = Make("same", TimerMode::Single, 100);
    TestClock().AdvanceMilliseconds(60);
    // Reset at 60 restarts the full 100 ms from now, so reset fires at 160.
    reset.Reset();
    // A new period also restarts from now: 60 + 50 = 110.
    period.SetPeriod(50);
    // Setting the mode a timer already has changes nothing: same still fires at 100.
    same.SetMode(TimerMode::Single);
    TestClock().AdvanceMilliseconds(200);
    EXPECT_EQ(log, QStringList({"same@100", "period@110", "reset@160"}));
    Timer& off = Make("off", TimerMode::Off, 10);
    // Reset does not start a timer that is Off.
    off.Reset();
    TestClock().AdvanceMilliseconds(100);
    // Still only the three earlier entries.
    EXPECT_EQ(log.size(), 3);
}

TEST_F(TimerTest, ActionsMayStopAndStartTimers) {
    Timer& self = Make("self", TimerMode::Multiple, 10);
    Timer& victim = Make("victim", TimerMode::Single, 25);
    Timer& starter = Make("starter", TimerMode::Single, 15);
    Timer& late = Make("late", TimerMode::Off, 5);
    int selfCount = 0;
    self.Action = [&] {
        log.append(QStringLiteral("self@") + QString::number(VirtualMs()));
        if (++selfCount == 2) self.SetMode(TimerMode::Off);
    };
    starter.Action = [&] {
        log.append(QStringLiteral("starter@") + QString::number(VirtualMs()));
        victim.SetMode(TimerMode::Off);
        late.SetMode(TimerMode::Single); // due at 20, inside the same Advance
        starter.SetMode(TimerMode::Single); // a single timer may start itself again
    };
    // Worked through: self fires at 10. At 15 starter stops victim, which was due at 25, and
    // starts late for 20 and itself for 30. At 20 self fires a second time and turns Off, then
    // late fires. At 30 starter fires again, starting late for 35 and itself for 45. By 40 only
    // the starter's run at 45 is left.
    TestClock().AdvanceMilliseconds(40);
    EXPECT_EQ(log, QStringList({"self@10", "starter@15", "self@20", "late@20", "starter@30", "late@35"}));
    EXPECT_EQ(self.Mode(), TimerMode::Off);
    EXPECT_EQ(TestClock().ScheduledCount(), 1); // the starter, due at 45
}

TEST_F(TimerTest, ATimerMayBeDeletedByItsOwnActionOrAnother) {
    auto own = std::make_unique<Timer>();
    auto other = std::make_unique<Timer>();
    own->SetPeriod(10);
    own->Action = [&] {
        log.append(QStringLiteral("own"));
        // Resetting the unique_ptr destroys the very timer that is running this action.
        own.reset();
        other.reset(); // due at the same instant: never fires
    };
    own->SetMode(TimerMode::Multiple);
    other->SetPeriod(10);
    other->Action = [&] { log.append(QStringLiteral("other")); };
    other->SetMode(TimerMode::Multiple);
    Make("after", TimerMode::Single, 30);
    // At 10 own's action destroys both timers, neither fires again, and after fires at 30 as
    // scheduled.
    TestClock().AdvanceMilliseconds(50);
    EXPECT_EQ(log, QStringList({"own", "after@30"}));
    // The destroyed timers left nothing on the schedule.
    EXPECT_EQ(TestClock().ScheduledCount(), 0);
}

TEST_F(TimerTest, DestroyingOrStoppingATimerUnschedulesIt) {
    {
        Timer gone;
        gone.Action = [this] { log.append(QStringLiteral("gone")); };
        gone.SetMode(TimerMode::Multiple);
        // Starting the timer put one entry on the clock's schedule; leaving the block destroys it.
        EXPECT_EQ(TestClock().ScheduledCount(), 1);
    }
    // Made, started and stopped at once.
    Make("stopped", TimerMode::Multiple, 10).SetMode(TimerMode::Off);
    EXPECT_EQ(TestClock().ScheduledCount(), 0);
    TestClock().AdvanceMilliseconds(5000);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(TimerTest, RunningTimersMoveToANewlyInstalledClock) {
    Make("moved", TimerMode::Single, 100);
    TestClock().AdvanceMilliseconds(60);
    // The timer had 40 ms left on the old clock. On the new one, which starts again at 1
    // microsecond, it fires after a full 100 ms, so a moved timer starts its period over.
    Clock::Install(std::make_unique<VirtualClock>());
    TestClock().AdvanceMilliseconds(99);
    EXPECT_TRUE(log.isEmpty());
    TestClock().AdvanceMilliseconds(1);
    EXPECT_EQ(log, QStringList({"moved@100"}));
}

TEST_F(TimerTest, RealClockFiresTimersFromTheEventLoop) {
    // With the real clock nothing fires until the event loop runs.
    Clock::Install(std::make_unique<RealClock>());
    int fired = 0;
    Timer timer;
    timer.SetPeriod(0);
    timer.Action = [&] { ++fired; };
    timer.SetMode(TimerMode::Single);
    // Nothing fires inside SetMode: the action waits for the event loop.
    EXPECT_EQ(fired, 0);
    // A period of 0 runs as 1 ms: wait for it by the clock, however fast the loop turns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired != 0; }, 5000));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.Mode(), TimerMode::Off);
    // Further turns of the loop fire nothing more, because the single timer is now Off.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
}

// ---- Random

using RandomTest = testsupport::SeamTest;

TEST_F(RandomTest, TheSameSeedGivesTheSameNumbersWithinZeroToOne) {
    Random& random = Random::Get();
    // Seeding twice with 42 must give the same 100 numbers, each within [0, 1).
    random.Seed(42);
    QList<double> first;
    for (int i = 0; i < 100; ++i) first.append(random.Number());
    random.Seed(42);
    for (int i = 0; i < 100; ++i) {
        const double n = random.Number();
        EXPECT_EQ(n, first[i]);
        EXPECT_GE(n, 0.0);
        EXPECT_LT(n, 1.0);
    }
    random.Seed(43);
    // A different seed gives a different first number.
    EXPECT_NE(random.Number(), first[0]);
}

TEST_F(RandomTest, ScriptedNumbersComeFirstThenTheGenerator) {
    Random& random = Random::Get();
    random.Seed(7);
    // The first unscripted number after seed 7, kept to compare with once the script runs out.
    const double unscripted = random.Number();
    random.Seed(7);
    random.Script({0.25, 0.0});
    // A second Script call adds to the queue rather than replacing it, which gives three numbers.
    random.Script({0.75});
    EXPECT_EQ(random.ScriptedLeft(), 3);
    EXPECT_EQ(random.Number(), 0.25);
    EXPECT_EQ(random.Number(), 0.0);
    EXPECT_EQ(random.Number(), 0.75);
    // Scripted numbers do not advance the generator: after them comes the same number as straight
    // after seeding.
    EXPECT_EQ(random.Number(), unscripted);
}

TEST_F(RandomTest, InRangeMapsScriptedNumbersIntoTheInclusiveRange) {
    constexpr qint32 kMin = std::numeric_limits<qint32>::min();
    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    struct Case { qint32 low; qint32 high; double u; qint32 expected; };
    const Case cases[] = {
        {1, 6, 0.0, 1},   {1, 6, 0.5, 4},     {1, 6, 0.999999, 6}, {1, 6, 1.0, 6},
        {1, 6, -0.5, 1},  {1, 6, 7.0, 6},     {5, 5, 0.9, 5},      {-3, 3, 0.5, 0},
        {kMin, kMax, 0.0, kMin}, {kMin, kMax, 0.5, 0}, {kMin, kMax, 0.9999999999, kMax},
    };
    // The cases fit low plus the floor of u times the number of values, with the result held
    // within low to high. For 1 to 6, u 0.5 gives 1 + 3 = 4; 1.0 and 7.0 give 6 and -0.5 gives 1;
    // for -3 to 3, u 0.5 gives -3 + 3 = 0. The full qint32 range holds 2^32 values, more than a
    // qint32 can count, and there 0.5 gives the minimum plus 2^31, which is 0.
    for (const Case& c : cases) {
        Random::Get().Script({c.u});
        EXPECT_EQ(Random::Get().InRange(c.low, c.high), c.expected) << c.low << ".." << c.high << " u=" << c.u;
    }
    // Each case used exactly its one scripted number.
    EXPECT_EQ(Random::Get().ScriptedLeft(), 0);
}

TEST_F(RandomTest, InRangeWithHighBelowLowIsLowAndDrawsNothing) {
    Random::Get().Script({0.9});
    // With high below low no number is drawn, so the scripted 0.9 is still queued.
    EXPECT_EQ(Random::Get().InRange(5, 3), 5);
    EXPECT_EQ(Random::Get().ScriptedLeft(), 1);
    // Empties the unused script so it cannot reach a later draw.
    Random::Get().ClearScript();
}

TEST_F(RandomTest, InRangeDrawsEveryValueAndNoOther) {
    QList<int> seen(7, 0);
    // 2000 draws over 7 values; seen counts each one, shifted by 3 so that -3 lands at index 0.
    for (int i = 0; i < 2000; ++i) {
        const qint32 n = Random::Get().InRange(-3, 3);
        ASSERT_GE(n, -3);
        ASSERT_LE(n, 3);
        ++seen[n + 3];
    }
    // Every value from -3 to 3 was drawn at least once.
    for (int count : seen) EXPECT_GT(count, 0);
}

// ---- Messages

using MessagesTest = testsupport::SeamTest;

namespace {
// A question with fixed texts; a cancelButton of -1 means there is none.
MessageRequest Question(const QStringList& buttons, int defaultButton = 0, int cancelButton = -1) {
    MessageRequest request;
    request.title = QStringLiteral("Title");
    request.heading = QStringLiteral("Heading");
    request.message = QStringLiteral("Message");
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.cancelButton = cancelButton;
    return request;
}
} // namespace

TEST_F(MessagesTest, RecordsRequestsAndAnswersFromTheQueueOrTheOnlyButton) {
    ScriptedMessages& messages = TestMessages();
    messages.QueueAnswer(QStringLiteral("Two"));
    // The queued answer is taken over the default button One.
    EXPECT_EQ(MessageSeam::Get().Ask(Question({"One", "Two"})), "Two");
    // Nothing is queued and there is a single button, so that button is the answer, with no
    // failure.
    EXPECT_EQ(MessageSeam::Get().Ask(Question({"OK"})), "OK");
    ASSERT_EQ(messages.Requests().size(), 2);
    EXPECT_EQ(messages.Requests()[0].heading, "Heading");
    EXPECT_EQ(messages.Requests()[0].message, "Message");
    EXPECT_EQ(messages.Requests()[0].buttons, QStringList({"One", "Two"}));
    messages.ClearRecorded();
    EXPECT_TRUE(messages.Requests().isEmpty());
}

TEST_F(MessagesTest, MisansweredQuestionsFailAndAreAnsweredAsIfClosed) {
    struct Case { QStringList queued; QStringList buttons; int cancel; QString expected; };
    const Case cases[] = {
        {{}, {"Yes", "No"}, 1, "No"},        // unscripted: the cancel button
        {{}, {"Save", "Discard"}, -1, "Save"}, // no cancel button: the default
        {{"Maybe"}, {"Yes", "No"}, 1, "No"}, // the queued answer is no button
        {{"Maybe"}, {"OK"}, -1, "OK"},
    };
    // Each case must raise exactly one test failure that names the heading, while the answer falls
    // back to ClosedAnswer: the cancel button if there is one, otherwise the default.
    for (const Case& c : cases) {
        for (const QString& answer : c.queued) TestMessages().QueueAnswer(answer);
        // FailureCapture collects the failures instead of letting them fail this test.
        FailureCapture capture;
        EXPECT_EQ(MessageSeam::Get().Ask(Question(c.buttons, 0, c.cancel)), c.expected);
        ASSERT_EQ(capture.Failures().size(), 1) << c.buttons.join(',').toStdString();
        EXPECT_TRUE(capture.Failures()[0].contains(QStringLiteral("Heading")));
    }
}

namespace {

// A damaged file's message: a problem for each of count records, over 21
// million characters for the 500,000 records of a 50 MB file of random bytes.
QString DamagedFileMessage(int count) {
    QString message = QStringLiteral("These parts of \u201Cform.qdx\u201D could not be read and were left out:");
    // Each record adds at most 43 characters: 8 for the line break and the word record with its
    // space, up to 6 digits, and 29 for the rest. 44 per record leaves room.
    message.reserve(qsizetype(count) * 44);
    for (int record = 1; record <= count; ++record)
        message += QStringLiteral("\nrecord ") + QString::number(record) + QStringLiteral(" (ITEM): not valid UTF-8 text");
    return message;
}

qsizetype LineCount(const QString& text) {
    QString t = text;
    // CR LF and a lone CR both become LF, so each line end counts once, and a text with no line
    // end is one line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.count(QLatin1Char('\n')) + 1;
}

} // namespace

TEST(BoundedText, KeepsWhatFitsAndCutsTheRestByLinesAndCharacters) {
    QStringList fortyOne;
    for (int i = 1; i <= 41; ++i) fortyOne.append(QStringLiteral("line %1").arg(i));
    const QString long5000(5000, QLatin1Char('x'));
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two halves in UTF-16
    // The first lines of fortyOne, each with a line end of another kind.
    const auto everyWay = [&](int lines) {
        const QStringList ends = {"\r", "\n", "\r\n", "\u0085", "\u2028", "\u2029"};
        QString text;
        // The line ends cycle through CR, LF, CR LF, NEL, LS and PS, so a text of 41 lines uses
        // every kind.
        for (int i = 0; i < lines; ++i) text += fortyOne[i] + ends[i % ends.size()];
        return text;
    };
    struct Case {
        const char* name;
        QString text;
        QString bounded;
    };
    // The cases work with a limit of 40 lines. Forty lines pass whole, while forty-one keep 39 and
    // add a line counting the 2 left out. Kept lines keep their own line ends, and a final line
    // end adds no counted line. A lone long line is cut after 3960 UTF-16 units and given an
    // ellipsis; after first and its line end the cut comes at 3954.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("One line,\rthen another,\r\nand a last one.\n"),
         QStringLiteral("One line,\rthen another,\r\nand a last one.\n")},
        {"forty lines", fortyOne.mid(0, 40).join(QLatin1Char('\r')), fortyOne.mid(0, 40).join(QLatin1Char('\r'))},
        {"forty-one lines", fortyOne.join(QLatin1Char('\n')),
         fortyOne.mid(0, 39).join(QLatin1Char('\n')) + QStringLiteral("\n\u2026 and 2 more lines.")},
        {"forty-one lines ending CR LF", fortyOne.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
         fortyOne.mid(0, 39).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\u2026 and 2 more lines.")},
        {"one long line", long5000, long5000.left(3960) + QChar(0x2026)},
        {"a long line among others", QStringLiteral("first\n") + long5000 + QStringLiteral("\nlast"),
         QStringLiteral("first\n") + long5000.left(3954) + QChar(0x2026) + QStringLiteral("\n\u2026 and 1 more line.")},
        // NEL and the line and paragraph separators end lines as CR and LF do.
        {"forty-one lines ending in every way", everyWay(41), everyWay(39) + QStringLiteral("\u2026 and 2 more lines.")},
        // A character of two halves where the line is cut is left out whole.
        {"a character of two halves at the cut", QString(3959, QLatin1Char('x')) + face.repeated(30),
         QString(3959, QLatin1Char('x')) + QChar(0x2026)},
        {"characters of two halves up to the cut", QString(3958, QLatin1Char('x')) + face.repeated(30),
         QString(3958, QLatin1Char('x')) + face + QChar(0x2026)},
    };
    // With 3959 x's the face would end at unit 3961, past the cut at 3960, so it goes; with 3958
    // it ends at 3960 and stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bounded = BoundedText(c.text, kMessageLines, kMessageCharacters);
        EXPECT_EQ(bounded, c.bounded);
        // Bounding text that is already bounded changes nothing.
        EXPECT_EQ(BoundedText(bounded, kMessageLines, kMessageCharacters), bounded);
    }
}

TEST(BoundedText, AMessageOfMillionsOfCharactersKeepsItsFirstLinesAndCountsTheRest) {
    const QString message = DamagedFileMessage(500000);
    ASSERT_GT(message.size(), 21000000);
    const QString bounded = BoundedText(message, kMessageLines, kMessageCharacters);
    EXPECT_LE(bounded.size(), kMessageCharacters);
    // Of 500,001 lines (the opening line and one per record), 39 are kept; with the count line
    // that makes 40.
    EXPECT_EQ(LineCount(bounded), kMessageLines);
    // Sections 0 to 38 are the 39 kept lines, which must be the message's own beginning.
    EXPECT_TRUE(message.startsWith(bounded.section(QLatin1Char('\n'), 0, kMessageLines - 2)));
    // 500,001 - 39 = 499,962 lines left out.
    EXPECT_EQ(bounded.section(QLatin1Char('\n'), -1), QStringLiteral("\u2026 and 499962 more lines."));
    // Headings are bounded more tightly.
    const QString heading = BoundedText(message, kHeadingLines, kHeadingCharacters);
    EXPECT_LE(heading.size(), kHeadingCharacters);
    EXPECT_LE(LineCount(heading), kHeadingLines);
}

// Every message reaches its dialog through the seam, which bounds its texts:
// what a test records is what a dialog would show.
TEST_F(MessagesTest, TheSeamBoundsHeadingAndMessageBeforeAnyDialogSeesThem) {
    const QString message = DamagedFileMessage(500000);
    MessageRequest request = Question({"OK"});
    request.heading = message;
    request.message = message;
    // The recorded request holds the bounded texts, not the originals.
    MessageSeam::Get().Ask(request);
    ASSERT_EQ(TestMessages().Requests().size(), 1);
    EXPECT_EQ(TestMessages().Requests()[0].heading, BoundedText(message, kHeadingLines, kHeadingCharacters));
    EXPECT_EQ(TestMessages().Requests()[0].message, BoundedText(message, kMessageLines, kMessageCharacters));
}

// The plain dialog, given a damaged file's message of over 21 million characters,
// comes up with its first lines and the count of the others, and fits the screen.
TEST_F(MessagesTest, ThePlainDialogShowsAMessageOfMillionsOfCharactersBounded) {
    // The real message dialogs serve this test only; Install(nullptr) comes at its end.
    MessageSeam::Install(std::make_unique<RealMessages>());
    const QString message = DamagedFileMessage(500000);
    MessageRequest request = Question({"OK"});
    request.kind = MessageKind::Error;
    request.message = message;
    QString shown;
    QSize size;
    bool appeared = false;
    // Ask does not return until the dialog closes, so this single shot runs inside the dialog's
    // own event loop, reads it and clicks its button.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        appeared = true;
        size = dialog->size();
        if (auto* text = dialog->findChild<QPlainTextEdit*>()) shown = text->toPlainText();
        dialog->findChild<QPushButton*>()->click();
    });
    EXPECT_EQ(MessageSeam::Get().Ask(request), "OK");
    EXPECT_TRUE(appeared);
    // The dialog's text box shows exactly what BoundedText gives.
    EXPECT_EQ(shown, BoundedText(message, kMessageLines, kMessageCharacters));
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height(), screen.height());
    MessageSeam::Install(nullptr);
}

// The plain dialog shows any heading in a few lines as wide as its message: a
// word without spaces wraps, every kind of line end breaks a line, and the
// dialog stays on the screen.
TEST_F(MessagesTest, ThePlainDialogShowsAnyHeadingInAFewLinesOnTheScreen) {
    MessageSeam::Install(std::make_unique<RealMessages>());
    QString parted;
    const QChar ends[] = {QChar::LineSeparator, QChar::ParagraphSeparator, QChar(0x85)};
    // 150 lines, ending in turn in a paragraph separator, a NEL and a line separator, beginning at
    // i = 1.
    for (int i = 1; i <= 150; ++i) parted += QStringLiteral("Line %1").arg(i) + ends[i % 3];
    QString thousands;
    // 5000 short lines, far more than a heading may show.
    for (int i = 1; i <= 5000; ++i) thousands += QStringLiteral("Line %1\n").arg(i);
    // Each heading with a message, and alone.
    QList<std::pair<QString, QString>> texts;
    // Three headings: a single word of 400 W's with no space to break at, and the two many-line
    // texts. Each is tried with a message and with none.
    for (const QString& heading : {QString(400, QLatin1Char('W')), parted, thousands})
        for (const QString& message : {QStringLiteral("Message"), QString()}) texts.append({heading, message});
    for (const auto& [heading, message] : texts) {
        SCOPED_TRACE(heading.left(20).toStdString() + " " + message.toStdString());
        MessageRequest request = Question({"OK"});
        request.kind = MessageKind::Error;
        request.heading = heading;
        request.message = message;
        QRect frame;
        QRect screen;
        QStringList lines;
        QStringList problems;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            frame = dialog->frameGeometry();
            screen = dialog->screen()->availableGeometry();
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                // Only the bold label, the heading, is checked.
                if (!label->font().bold()) continue;
                lines = label->text().split(QLatin1Char('\n'));
                const QFontMetrics metrics(label->font());
                for (const QString& line : lines)
                    if (metrics.horizontalAdvance(line) > label->contentsRect().width()) problems.append(line);
                // The label must be tall enough for its text at its width.
                if (label->heightForWidth(label->width()) > label->height()) problems.append(QStringLiteral("too high"));
            }
            dialog->findChild<QPushButton*>()->click();
        });
        EXPECT_EQ(MessageSeam::Get().Ask(request), "OK");
        // The whole frame, title bar included, stays within the screen's available area.
        EXPECT_TRUE(screen.contains(frame));
        // Even the single 400-character word is broken into at least two lines, and no heading has
        // more than kHeadingLines.
        EXPECT_GE(lines.size(), 2);
        EXPECT_LE(lines.size(), kHeadingLines);
        EXPECT_EQ(problems, QStringList());
    }
    MessageSeam::Install(nullptr);
}

TEST(MessageRequest, ClosedAnswerIsCancelThenDefaultThenNothing) {
    // The cancel button is the answer when it names a button.
    EXPECT_EQ(Question({"A", "B"}, 0, 1).ClosedAnswer(), "B");
    EXPECT_EQ(Question({"A", "B"}, 1, -1).ClosedAnswer(), "B");
    // Cancel 5 names no button, so the default A is the answer.
    EXPECT_EQ(Question({"A"}, 0, 5).ClosedAnswer(), "A");
    // With no buttons at all the answer is empty.
    EXPECT_EQ(Question({}, 0, -1).ClosedAnswer(), "");
}

// ---- Modal windows

namespace {
// A dialog with a name field and an OK button that hides it.
struct NameDialog {
    // dialog is declared before name and ok, so it already exists when they are made as its
    // children, and it deletes them when it goes.
    NameDialog() : name(new QLineEdit(&dialog)), ok(new QPushButton(QStringLiteral("OK"), &dialog)) {
        name->setObjectName(QStringLiteral("NameField"));
        ok->setObjectName(QStringLiteral("OKButton"));
        // OK accepts the dialog, which hides it and ends a modal run.
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
    QDialog dialog;
    QLineEdit* name;
    QPushButton* ok;
};

void TypeAndPushOK(QWidget& window, const QString& text) {
    window.findChild<QLineEdit*>(QStringLiteral("NameField"))->setText(text);
    window.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
}
} // namespace

using ModalTest = testsupport::SeamTest;

TEST_F(ModalTest, RunsTheScriptsOfAClassInOrderWithTheWindowShown) {
    bool wasVisible = false;
    // Scripts are queued by class name, and each runs once, in order, on the window being run.
    TestModal().Script(QStringLiteral("wndName"), [&](QWidget& w) {
        wasVisible = w.isVisible();
        TypeAndPushOK(w, QStringLiteral("first"));
    });
    TestModal().Script(QStringLiteral("wndName"), [](QWidget& w) { TypeAndPushOK(w, QStringLiteral("second")); });
    EXPECT_EQ(TestModal().PendingScripts(), QStringList({"wndName", "wndName"}));
    for (const char* expected : {"first", "second"}) {
        NameDialog d;
        // RunModal takes the next script for wndName, which fills in the field and closes the
        // dialog.
        ModalSeam::Get().RunModal(d.dialog, QStringLiteral("wndName"));
        EXPECT_EQ(d.name->text(), QLatin1String(expected));
        EXPECT_FALSE(d.dialog.isVisible());
    }
    // The window was visible while its script ran.
    EXPECT_TRUE(wasVisible);
    EXPECT_TRUE(TestModal().PendingScripts().isEmpty());
    // Shown records each class that was run.
    EXPECT_EQ(TestModal().Shown(), QStringList({"wndName", "wndName"}));
}

TEST_F(ModalTest, UnscriptedOrUnclosedWindowsFailAndAreHidden) {
    TestModal().Script(QStringLiteral("wndOther"), [](QWidget&) {});
    // This script pushes OK and then shows the window again, so it leaves the window open.
    TestModal().Script(QStringLiteral("wndLeftOpen"), [](QWidget& w) { TypeAndPushOK(w, QString()); w.show(); });
    for (const QString& className : {QStringLiteral("wndUnscripted"), QStringLiteral("wndLeftOpen")}) {
        NameDialog d;
        FailureCapture capture;
        // wndUnscripted has no script and wndLeftOpen's script leaves its window open. Each raises
        // one failure naming the class, and the window ends up hidden.
        ModalSeam::Get().RunModal(d.dialog, className);
        EXPECT_FALSE(d.dialog.isVisible());
        ASSERT_EQ(capture.Failures().size(), 1);
        EXPECT_TRUE(capture.Failures()[0].contains(className));
    }
    // The script of another class stays queued.
    EXPECT_EQ(TestModal().PendingScripts(), QStringList({"wndOther"}));
    // Clears the queued script for wndOther.
    TestModal().Clear();
}

TEST_F(ModalTest, RealModalReturnsWhenTheWindowIsHiddenOrDestroyed) {
    {
        NameDialog d;
        // The click is posted before RunModal, so it runs inside the modal loop and ends it.
        QTimer::singleShot(0, d.ok, &QPushButton::click);
        RealModal().RunModal(d.dialog, QStringLiteral("wndName"));
        EXPECT_FALSE(d.dialog.isVisible());
    }
    auto* doomed = new QDialog;
    const QPointer<QDialog> watch(doomed);
    bool deleted = false;
    // The timer's context is the dialog itself, which the lambda deletes; deleted records that the
    // lambda ran.
    QTimer::singleShot(0, doomed, [doomed, &deleted] {
        delete doomed;
        deleted = true;
    });
    // RunModal must see that the window has gone and return without touching it.
    RealModal().RunModal(*doomed, QStringLiteral("wndName"));
    // It came back because the window went away, and touched nothing of it after.
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(watch.isNull());
}

// ---- The window in front gets the keyboard back

namespace {

// A shown window with a shortcut of its own, as the program's windows have.
struct FrontWindow {
    // A window shortcut fires only while its window is active, so it shows whether the keyboard
    // has come back.
    FrontWindow() : shortcut(QKeySequence(Qt::CTRL | Qt::Key_K), &window) {
        shortcut.setContext(Qt::WindowShortcut);
        QObject::connect(&shortcut, &QShortcut::activated, &window, [this] { ++fired; });
        window.resize(200, 100);
        window.show();
        window.activateWindow();
    }
    QWidget window;
    QShortcut shortcut;
    int fired = 0;
};

} // namespace

TEST_F(ModalTest, AfterAModalWindowAMessageOrAChooserTheWindowInFrontHasTheKeyboardAgain) {
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"modal window",
         [] {
             QDialog dialog;
             RealModal().RunModal(dialog, QStringLiteral("wndName"));
         }},
        {"message",
         [] {
             MessageRequest request;
             request.kind = MessageKind::Note;
             request.heading = QStringLiteral("Note");
             request.buttons = {QStringLiteral("OK")};
             RealMessages().Ask(request);
         }},
        {"chooser", [] { RealChooser().SelectFolder(QStringLiteral("Pick a folder")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrontWindow front;
        // The front window must have the keyboard before the case shows anything over it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&front.window));
        // The person: once the new window has the keyboard, closes it without a button.
        bool closed = false;
        // Posted before show, so it runs in the nested loop of the modal window, message or
        // chooser.
        QTimer::singleShot(0, &front.window, [&closed] {
            QWidget* shown = QApplication::activeModalWidget();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
            shown->close();
            closed = true;
        });
        c.show();
        EXPECT_TRUE(closed);
        // Once the shown window is closed, the front window must become active again by itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &front.window; }));
        QTest::keyClick(&front.window, Qt::Key_K, Qt::ControlModifier);
        // The shortcut fired once, so key input reaches the front window.
        EXPECT_EQ(front.fired, 1);
    }
}

// ---- The multimedia check, beside the first window

// The check's child runs while the program goes on: the answer comes from the
// event loop, once; afterwards it is known and given at once.
TEST(MultimediaCheck, AnswersFromTheEventLoopWithoutWaitingForTheChild) {
    struct Case {
        const char* script;
        bool usable;
        const char* problem;
    };
    const Case cases[] = {
        {"sleep 0.2; echo 'QUANDRIX MULTIMEDIA: usable'", true, ""},
        {"sleep 0.2; kill -SEGV $$", false, "The multimedia back end crashed while it was loaded."},
        {"exec sleep 30", false, "The multimedia back end did not answer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The child is /bin/sh running the case's script, and the last argument limits the wait:
        // the script that sleeps 30 seconds is reported as not answering well within the 20-second
        // wait below.
        RealMedia media(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)}, 1500);
        int answers = 0;
        // Starts as the opposite of the expected answer, so a callback that never sets it fails
        // the check.
        bool usable = !c.usable;
        media.CheckMultimediaUsable([&](bool answer) {
            ++answers;
            usable = answer;
        });
        // The call returns before the child has answered.
        EXPECT_EQ(answers, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 20000));
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(usable, c.usable);
        EXPECT_EQ(media.MultimediaProblem(), QLatin1String(c.problem));
        // Once the answer is known it is given at once, inside the call.
        media.CheckMultimediaUsable([&](bool) { ++answers; });
        EXPECT_EQ(answers, 2);
    }
}

// Asked straight out while the child runs, the check waits for that same child,
// and whoever was waiting for the answer gets it too.
TEST(MultimediaCheck, AQuestionThatMustBeAnsweredNowWaitsForTheRunningChild) {
    // A long limit, so only the child's own answer ends this check.
    RealMedia media(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("sleep 0.2; echo 'QUANDRIX MULTIMEDIA: usable'")}, 20000);
    QStringList answers;
    media.CheckMultimediaUsable([&](bool usable) { answers.append(usable ? "usable" : "not usable"); });
    // The callback has not run yet.
    EXPECT_TRUE(answers.isEmpty());
    // MultimediaUsable waits for the running child rather than starting another, and the callback
    // registered earlier has the same answer by the time it returns.
    EXPECT_TRUE(media.MultimediaUsable());
    EXPECT_EQ(answers, QStringList{"usable"});
    // A check given up with its object answers no one.
    {
        RealMedia abandoned(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 30")}, 20000);
        // The object is destroyed while its child is still sleeping.
        abandoned.CheckMultimediaUsable([&](bool) { answers.append("abandoned"); });
    }
    // A turn of the event loop gives any late answer its chance, and none comes.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, QStringList{"usable"});
}

// ---- System actions and the rest

using SystemTest = testsupport::SeamTest;

TEST_F(SystemTest, RecordsEveryCallAsText) {
    SystemSeam& system = SystemSeam::Get();
    // Each call is recorded as its name, followed by its argument if it has one.
    system.ShowURL(QStringLiteral("https://example.org/help"));
    EXPECT_TRUE(system.LaunchFile(QStringLiteral("/tmp/data.txt")));
    // LaunchFile now gives false, but the call is still recorded.
    TestSystem().SetLaunchSucceeds(false);
    EXPECT_FALSE(system.LaunchFile(QStringLiteral("/tmp/x")));
    system.Beep();
    system.Quit();
    EXPECT_EQ(TestSystem().Calls(), QStringList({"ShowURL https://example.org/help", "LaunchFile /tmp/data.txt",
                                                 "LaunchFile /tmp/x", "Beep", "Quit"}));
}

TEST_F(SystemTest, TypedAccessorsRefuseSeamsThatAreNotTheTestOnes) {
    // After Install(nullptr) the clock and system seams are no longer the test ones, so their
    // typed accessors throw.
    Clock::Install(nullptr);
    SystemSeam::Install(nullptr);
    EXPECT_THROW(TestClock(), RuntimeException);
    EXPECT_THROW(TestSystem(), RuntimeException);
    // The message seam was not replaced, so its accessor still works.
    EXPECT_NO_THROW(TestMessages());
    // Fresh test seams make the accessors work again.
    InstallTestSeams();
    EXPECT_NO_THROW(TestClock());
}

TEST_F(SystemTest, FreshTestSeamsForgetEverything) {
    TestMessages().QueueAnswer(QStringLiteral("Yes"));
    TestModal().Script(QStringLiteral("wnd"), [](QWidget&) {});
    TestSystem().Beep();
    TestClock().AdvanceMilliseconds(10);
    Random::Get().Script({0.5});
    // All the test state set above is gone after a fresh install: queued answers and scripts,
    // recorded calls, the clock back at 1 microsecond, and no scripted random numbers.
    InstallTestSeams();
    EXPECT_TRUE(TestMessages().QueuedAnswers().isEmpty());
    EXPECT_TRUE(TestModal().PendingScripts().isEmpty());
    EXPECT_TRUE(TestSystem().Calls().isEmpty());
    EXPECT_EQ(TestClock().Microseconds(), 1);
    EXPECT_EQ(Random::Get().ScriptedLeft(), 0);
}
