// A questionnaire's run without any window: the run (QuestionnaireRun) driven
// by plain calls, as the run window drives it, on virtual time, with a stand-in
// for the window that only records what the run tells it to show. Each case
// holds the run to what the tests of the run window show of the same run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <functional>
#include <memory>
#include <utility>

#include "RunDocument.h"
#include "RunPlaces.h"
#include "document/DocumentFolderFixture.h"
#include "document/DocumentHooks.h"
#include "framework/Dictionary.h"
#include "framework/TestSeams.h"
#include "framework/VirtualClock.h"
#include "runtime/QuestionnaireRun.h"

using framework::TestClock;
using framework::TestMessages;

using runtest::kEnded;
using runtest::Move;
using runtest::Place;
using runtest::kCell;
using runtest::kRow;
using runtest::Table;

namespace {

// The window's stand-in: a page built is what the run window asks of the run
// as it builds one (without any control), and the rest is recorded.
class Screen : public QuestionnaireRun::View {
public:
    void BuildSection(qint32 iteration) override {
        try {
            if (!run->BeginPage(iteration)) return;
            RemoveControls();
            run->AddSectionEvents();
            for (qint32 i = 0; i < run->MySection()->Items.size(); ++i) run->PlaceItem(i);
            run->PageStands();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the page was not built: " << e.what();
        }
    }
    void EnableForward(bool enabled) override { forwardEnabled = enabled; }
    void ShowItem(qint32 item, bool visible) override {
        shown << QStringLiteral("%1 %2 at %3").arg(visible ? "show" : "hide").arg(item).arg(Elapsed());
    }
    void StopClocks() override { ended << QStringLiteral("clocks stopped"); }
    void RemoveControls() override { run->ClearPage(); }
    void RunEnded() override { ended << QStringLiteral("ended"); }
    void Tell(framework::Report& report) override {
        for (const framework::Notice& n : report.Take()) told << n.heading + " | " + n.message;
    }
    bool AskPassword(const QString& message, const QString& password, int tries) override {
        asked << message;
        return passwords ? passwords(message, password, tries) : false;
    }

    // Milliseconds since the page stood.
    qint64 Elapsed() const { return (TestClock().Microseconds() - qint64(run->TimeSectionStarted())) / 1000; }

    QuestionnaireRun* run = nullptr;
    bool forwardEnabled = true;
    QStringList shown;
    QStringList ended;
    // What the run told, as "heading | message", and the password prompts' messages.
    QStringList told;
    QStringList asked;
    std::function<bool(const QString& message, const QString& password, int tries)> passwords;
};

class QuestionnaireRunTest : public documenttest::DocumentFolderTest, public runtest::RunDocumentHelpers {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        widgets = QApplication::allWidgets().size();
    }
    void TearDown() override {
        // Not one widget was made, and the run told nothing it was not expected to.
        EXPECT_EQ(QApplication::allWidgets().size(), widgets);
        EXPECT_EQ(screen.told, QStringList());
        run.reset();
        doc.reset();
        DocumentFolderTest::TearDown();
    }

    // Starts the run as the run driver does: the first admitted section's first
    // page, the data file chosen first.
    void Start(bool testMode = false) {
        run = std::make_unique<QuestionnaireRun>(screen, testMode);
        screen.run = run.get();
        run->AttachDoc(doc.get());
        run->StartAt(doc->NextAvailableSection(-1, run->Results()));
        run->SetupDataFile();
        screen.BuildSection(0);
    }
    Place Where() const { return run->Finished() ? kEnded : Place{run->CurrentSection(), run->CurrentIteration()}; }
    void Go(Move move) {
        if (move == Move::Forward)
            run->doContinue(); // the forward button
        else
            run->goBack();
    }

    // Answers the password prompts from a queue and records their messages.
    void AnswerPasswords(QList<bool> answers) {
        passwords.queued = std::move(answers);
        screen.passwords = [this](const QString& message, const QString& password, int tries) {
            return passwords.Answer(message, password, tries);
        };
    }

    Screen screen;
    std::unique_ptr<QuestionnaireRun> run;
    qsizetype widgets = 0;
    runtest::PasswordAnswers passwords;
};

} // namespace

// ---- moving through the run -------------------------------------------------------------

TEST_F(QuestionnaireRunTest, ForwardAndBackStepThroughTheIterationsInTheirOrderAndTheAdmittedSections) {
    // Sections: 0 plain, 1 iterating over the rows a, b and c, 2 skipped by its
    // conditions, 3 plain.
    struct Step {
        Move move;
        Place to;
        qint32 row; // the data row section 1 shows
    };
    struct Case {
        const char* count;
        const char* order;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"3",
         "In Order",
         {{Move::Back, {0, 0}, -1}, // nothing before the first section
          {Move::Forward, {1, 0}, 0}, {Move::Forward, {1, 1}, 1}, {Move::Forward, {1, 2}, 2},
          {Move::Forward, {3, 0}, -1}, {Move::Back, {1, 2}, 2},    {Move::Back, {1, 1}, 1},
          {Move::Back, {1, 0}, 0},     {Move::Back, {0, 0}, -1},   {Move::Forward, {1, 0}, 0},
          {Move::Forward, {1, 1}, 1},  {Move::Forward, {1, 2}, 2}, {Move::Forward, {3, 0}, -1},
          {Move::Forward, kEnded, -1}}},
        {"3",
         "In Reverse Order",
         {{Move::Forward, {1, 0}, 2}, {Move::Forward, {1, 1}, 1}, {Move::Forward, {1, 2}, 0},
          {Move::Forward, {3, 0}, -1}, {Move::Back, {1, 2}, 0}, {Move::Back, {1, 1}, 1}, {Move::Forward, {1, 2}, 0},
          {Move::Forward, {3, 0}, -1}, {Move::Forward, kEnded, -1}}},
        // A count with a fraction runs its whole iterations, forward and back.
        {"2.5",
         "In Order",
         {{Move::Forward, {1, 0}, 0}, {Move::Forward, {1, 1}, 1}, {Move::Forward, {3, 0}, -1},
          {Move::Back, {1, 1}, 1}, {Move::Forward, {3, 0}, -1}, {Move::Forward, kEnded, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + c.order);
        MakeDoc(4);
        Iterate(1, c.count, c.order);
        Skip(2);
        screen.ended.clear();
        Start();
        ASSERT_EQ(Where(), (Place{0, 0}));
        QList<Place> seen;
        QList<qint32> rows;
        for (const Step& s : c.steps) {
            if (s.to == kEnded) run->Results()->SetValue("last", "Text=given on the last page");
            Go(s.move);
            seen << Where();
            rows << (Where().section == 1 ? run->MySection()->currentIterationRow() : -1);
        }
        QList<Place> expected;
        QList<qint32> expectedRows;
        for (const Step& s : c.steps) {
            expected << s.to;
            expectedRows << s.row;
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(rows, expectedRows);
        // The end: the clocks stop, the file is written a last time, the window goes.
        EXPECT_EQ(screen.ended, (QStringList{"clocks stopped", "ended"}));
        EXPECT_TRUE(DataFile().contains("given on the last page"));
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
    }
}

TEST_F(QuestionnaireRunTest, EveryProtectedSectionAsksForItsPasswordWhenEnteredAndARefusalKeepsThePage) {
    // Section 1 is protected and iterates; sections 0 and 2 are open.
    const QList<runtest::PasswordStep> steps = runtest::PasswordSteps();
    MakeDoc(3);
    Protect(1, "Locked");
    Iterate(1, "2");
    Set(0, "TimerEnabled", "TRUE");
    Set(0, "TimerColumnName", "t0");
    Start();
    QList<Place> seen;
    QList<bool> asked;
    QStringList times;
    for (const runtest::PasswordStep& s : steps) {
        AnswerPasswords({s.answer});
        passwords.prompts.clear();
        TestClock().Advance(1000000);
        Go(s.move);
        seen << Where();
        asked << (passwords.prompts == QStringList{"Locked requires a password."});
        if (seen.size() <= 2) times << run->Results()->Lookup("t0");
    }
    QList<Place> expected;
    QList<bool> expectedAsks;
    for (const runtest::PasswordStep& s : steps) {
        expected << s.to;
        expectedAsks << s.asks;
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(asked, expectedAsks);
    // The time up to a refused move is recorded once: the move that follows adds
    // only the time since.
    EXPECT_EQ(times, (QStringList{"=1.00", "=2.00"}));
}

// Another front end drives a run with a view of its own: what the person at the
// computer is to be told, and the passwords to ask, reach that view and no
// dialog of the program's.
TEST_F(QuestionnaireRunTest, ARunTellsItsOwnViewWhatToShowAndAsksItForPasswords) {
    DocumentHooks::SetPasswordCheck([](const QString& message, const QString&, int) {
        ADD_FAILURE() << "the program's prompt was asked: " << message.toStdString();
        return true;
    });
    MakeDoc(3);
    Set(0, "LaunchProgram", "timer");
    Protect(1, "Locked");
    Start();
    EXPECT_EQ(screen.told, QStringList{"Launch Program has issues | wndQuestionnaire.LaunchProgram: could not find a "
                                       "program or shortcut named timer"});
    screen.told.clear();

    // Refused, then given: the view asks each time the section is entered.
    AnswerPasswords({false, true});
    run->doContinue();
    EXPECT_EQ(Where(), (Place{0, 0}));
    run->doContinue();
    EXPECT_EQ(Where(), (Place{1, 0}));
    EXPECT_EQ(screen.asked, (QStringList{"Locked requires a password.", "Locked requires a password."}));
    EXPECT_EQ(passwords.prompts, screen.asked);

    // The data folder is replaced by a link: the save that fails is told, and
    // ends the run.
    const framework::FolderItem data = doc->location.Child("Data");
    const QString file = run->DataFile().Path();
    ASSERT_TRUE(QDir(data.Path()).removeRecursively());
    const framework::FolderItem outside = Root().Child("outside");
    ASSERT_TRUE(outside.CreateAsFolder());
    ASSERT_TRUE(QFile::link(outside.Path(), data.Path()));
    run->doContinue();
    EXPECT_EQ(screen.told, QStringList{"Error | The data file “" + file
                                       + "” could not be written: its folder has been replaced by something other "
                                         "than a folder.\nThe questionnaire has ended."});
    screen.told.clear();
    EXPECT_EQ(screen.ended, (QStringList{"clocks stopped", "ended"}));
    EXPECT_EQ(Names(outside), QStringList());

    EXPECT_TRUE(TestMessages().Requests().isEmpty());
    EXPECT_TRUE(framework::TestModal().Shown().isEmpty());
}

TEST_F(QuestionnaireRunTest, TheTimeInASectionIsRecordedOnTheClockWithTwoDecimalsAndVisitsAddUp) {
    MakeDoc(2);
    Set(0, "TimerEnabled", "TRUE");
    Set(0, "TimerColumnName", "t0");
    Set(0, "PauseBeforeSubmit", "2");
    Iterate(1, "2", "In Reverse Order");
    Set(1, "TimerEnabled", "true");
    Set(1, "TimerColumnName", "t1");
    Start();
    QStringList values;
    auto record = [&](const QString& column) { values << run->Results()->Lookup(column, "<none>"); };
    TestClock().Advance(1234000);
    // 1.234 seconds to the press, which starts the pause and holds the button
    // back; the pause's end (its timed "Next") goes forward: 3.234 seconds.
    run->doContinue();
    EXPECT_FALSE(screen.forwardEnabled);
    EXPECT_EQ(Where(), (Place{0, 0}));
    TestClock().Advance(2000000);
    run->goForward();
    record("t0");
    // The iterations show data rows 1 and 0: each row has its column.
    TestClock().Advance(500000);
    run->goForward();
    TestClock().Advance(250000);
    run->goBack();
    record("t1_1");
    record("t1_0");
    // A second visit of 2.5 seconds adds up.
    run->goBack();
    TestClock().Advance(2500000);
    run->goForward();
    record("t1_1");
    record("t0");
    EXPECT_EQ(values, (QStringList{"=3.23", "=0.50", "=0.25", "=0.50", "=5.73"}));
}

// ---- the completion rule ------------------------------------------------------------------

TEST_F(QuestionnaireRunTest, APageIsCompleteWhenEveryAnswerItShowsHasAnEntry) {
    const QString skipUnlessYes = "q1" + kCell + "=" + kCell + "yes";
    struct Case {
        const char* name;
        std::function<void()> items;
        QList<std::pair<QString, QString>> answers; // given after the build
        bool single;                                // a test of this section alone
        bool complete;
    };
    const Case cases[] = {
        {"no items", [] {}, {}, false, true},
        {"a question unanswered", [this] { AddItem(0, "Text-Response Question", "q1"); }, {}, false, false},
        {"a question answered with an empty text",
         [this] { AddItem(0, "Text-Response Question", "q1"); }, {{"Q1", "Text="}}, false, true},
        {"a question unanswered in a test of its section alone",
         [this] { AddItem(0, "Text-Response Question", "q1"); }, {}, true, true},
        {"only a pick-all-that-apply question",
         [this] { AddItem(0, "Pick All That Apply Question", "p"); }, {}, false, true},
        {"a text records nothing", [this] { AddItem(0, "Text", "", {{"Text", "Hello"}}); }, {}, false, true},
        {"a question its conditions leave out",
         [this] {
             AddItem(0, "Text-Response Question", "q1", {{"Conditions", "group" + kCell + "=" + kCell + "A"}});
         },
         {}, false, true},
        {"a question an answer on the page brings in after the build",
         [this, skipUnlessYes] {
             AddItem(0, "Text-Response Question", "q1");
             AddItem(0, "Text-Response Question", "q2", {{"IncludeOrSkip", "Skip"}, {"Conditions", skipUnlessYes}});
         },
         {{"q1", "Text=yes"}}, false, true},
        {"a keystroke item without its key",
         [this] { AddItem(0, "Keystroke Response", "k", {{"Options", "a" + kCell + "apple"}}); }, {}, false, false},
        {"a keystroke item with its key",
         [this] { AddItem(0, "Keystroke Response", "k", {{"Options", "a" + kCell + "apple"}}); },
         {{"k", "a=apple"}}, false, true},
        // Nothing to answer with: no key to press, no option to choose.
        {"a keystroke item whose only key is empty",
         [this] { AddItem(0, "Keystroke Response", "k", {{"Options", kCell + "apple"}}); }, {}, false, true},
        {"a multiple-choice question without options",
         [this] { AddItem(0, "Multiple-Choice Question", "q1"); }, {}, false, true},
        {"a multiple-choice question unanswered",
         [this] { AddItem(0, "Multiple-Choice Question", "q1", {{"Options", Table({{"Yes", "1"}})}}); }, {}, false,
         false},
        {"a pick-image question without options",
         [this] { AddItem(0, "Pick Image Question", "q1", {{"Options", ""}}); }, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDoc(1);
        doc->Settings->SetValue("ForwardEnabledOnCompletion", "TRUE");
        c.items();
        Start(c.single);
        if (c.single) run->SetSingleSection();
        for (const auto& [column, value] : c.answers) run->Results()->SetValue(column, value);
        EXPECT_EQ(run->SectionComplete(), c.complete);
        // The button timer follows the rule (a test run's button is always
        // enabled), and a required movie still playing holds it back.
        screen.forwardEnabled = !c.complete;
        run->ButtonTimerTick(true, false);
        EXPECT_EQ(screen.forwardEnabled, c.complete || c.single);
        run->ButtonTimerTick(false, false);
        EXPECT_EQ(screen.forwardEnabled, c.single);
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
    }
}

// ---- answers and the data file ----------------------------------------------------------------

TEST_F(QuestionnaireRunTest, TheDataFileHoldsTheResultsAtEveryPageAndAtTheEnd) {
    // The same run as the run window's: its file at the first page, and after an
    // answer and the end.
    MakeDoc(1);
    Start();
    EXPECT_EQ(DataFile(), Fixture("first_build.txt"));
    run->RecordText("q1", "a\tb");
    run->Done();
    EXPECT_EQ(DataFile(), Fixture("after_run.txt"));

    // A few answers of each kind, given on the first page, reach the file when
    // the next page is begun; answers given while a page is being built (its
    // controls showing earlier answers) are not recorded.
    MakeDoc(2);
    AddItem(0, "Keystroke Response", "k", {{"Options", Table({{"a"}})}});
    Start();
    TestClock().Advance(500000);
    run->RecordChoice("q=2", " ");
    run->RecordChoice("q=3=three", " "); // a later choice replaces it; the value is kept whole
    run->RecordTick("p_b", " ", true);
    run->RecordText("t", "a\tb\r\"=\\");
    run->RecordText("", "no column");
    EXPECT_FALSE(run->KeyPressed("x", TestClock().Microseconds()));
    EXPECT_FALSE(run->KeyPressed("A", TestClock().Microseconds()));
    run->doContinue();
    ASSERT_EQ(Where(), (Place{1, 0}));
    EXPECT_EQ(DataFile(), QByteArray("Columns:\tgroup\tq\tp_b\tt\tk\r"
                                     "Choices:\tRANDOM\t \t \tText\t\r"
                                     "Values:\tA\t3=three\t1\ta\\tb\\n\\q=\\\\\tA:0.500000;\r"));
    run->SetPageStartForTesting(-1);
    run->RecordChoice("late=1", " ");
    run->RecordTick("late_b", " ", true);
    EXPECT_FALSE(run->Results()->HasKey("late"));
    EXPECT_FALSE(run->Results()->HasKey("late_b"));
}

TEST_F(QuestionnaireRunTest, AKeyIsRecordedWithItsTimeUnderEveryRowThatAnswersItAndAContinuingKeyMovesOn) {
    struct Case {
        const char* name;
        const char* pause;
        bool pageChanging;
        Place after;
        bool pauseStarted;
    };
    const Case cases[] = {
        {"it leaves the page", "", false, {1, 0}, false},
        {"with a pause before continuing, it starts the pause", "2", false, {0, 0}, true},
        {"while the page is already changing, it only records", "", true, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDoc(2);
        Set(0, "PauseBeforeSubmit", c.pause);
        AddItem(0, "Keystroke Response", "k", {{"Options", Table({{"a"}, {"B"}})}});
        AddItem(0, "Keystroke Response", "k1", {{"Options", Table({{"a"}})}, {"ContinueOnKeystroke", "TRUE"}});
        AddItem(1, "Keystroke Response", "k2", {{"Options", Table({{"a"}})}});
        Start();
        TestClock().Advance(250000);
        EXPECT_FALSE(run->KeyPressed("x", TestClock().Microseconds())); // no row answers it
        TestClock().Advance(250000);
        EXPECT_FALSE(run->KeyPressed("b", TestClock().Microseconds()));
        TestClock().Advance(500000);
        const qint64 pressed = TestClock().Microseconds();
        run->SetPageChangingForTesting(c.pageChanging);
        EXPECT_EQ(run->KeyPressed("A", pressed), !c.pageChanging); // whether it continued
        run->SetPageChangingForTesting(false);
        EXPECT_EQ(Where(), c.after);
        EXPECT_EQ(run->TimeUserPressedContinue(), c.pauseStarted ? double(pressed) : -1);
        // Recorded against the page it was pressed on only, as the key was given.
        EXPECT_EQ(run->Results()->Lookup("k"), "=b:0.500000;A:1.000000;");
        EXPECT_EQ(run->Results()->Lookup("k1"), "=A:1.000000;");
        EXPECT_FALSE(run->Results()->HasKey("k2"));
        if (c.after.section == 1) {
            // A press made before the new page stood answers nothing on it.
            EXPECT_FALSE(run->KeyPressed("a", pressed - 1));
            EXPECT_FALSE(run->Results()->HasKey("k2"));
            TestClock().Advance(500000);
            run->KeyPressed("a", TestClock().Microseconds());
            EXPECT_EQ(run->Results()->Lookup("k2"), "=a:0.500000;");
        }
        EXPECT_FALSE(run->Results()->HasKey("x"));
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
    }
}

// ---- the clocks ---------------------------------------------------------------------------

TEST_F(QuestionnaireRunTest, TimedEventsFireAtTheFirstTickAfterTheirTimeAndTheTimeLimitAndThePauseMoveOn) {
    // The event clock ticks every 50 ms and the button timer every 100 ms from
    // the moment the page stands; the section is incomplete and its forward
    // button held back.
    struct Case {
        const char* limit; // "" for none
        const char* pause;
        int pressAt;
        int movedAt;
        QStringList shown;
    };
    const Case cases[] = {
        {"10", "", -1, 10050, {"show 0 at 3050"}},
        {"10", "2", -1, 12100, {"show 0 at 3050", "hide 1 at 11100"}}, // the pause begins at the first tick after 10 s
        {"10", "2", 5000, 7050, {"show 0 at 3050", "hide 1 at 6050"}}, // a press starts it earlier
        {"3", "2", 2000, 5100, {"hide 1 at 3050", "show 0 at 3050"}},  // the limit falls in the pause and starts it again
        {"", "0.5", 1000, 1550, {}},
        {"", "", -1, -1, {"show 0 at 3050"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + "/" + c.pause + "/" + std::to_string(c.pressAt));
        MakeDoc(3);
        doc->Settings->SetValue("ForwardEnabledOnCompletion", "TRUE");
        Set(0, "AdvanceAfterTimeLimit", *c.limit ? "TRUE" : "");
        Set(0, "TimeLimitSeconds", c.limit);
        Set(0, "PauseBeforeSubmit", c.pause);
        AddItem(0, "Text", "", {{"text", "x"}, {"TimingInitialState", "Initially Hidden"},
                                {"TimingEvents", Table({{"Show", "3.0"}})}});
        AddItem(0, "Text", "", {{"text", "y"}, {"TimingEvents", Table({{"Hide", "p1.0"}})}});
        AddItem(0, "Text-Response Question", "q1");
        AddItem(1, "Text-Response Question", "q2");
        screen.shown.clear();
        Start();
        int moved = -1;
        for (int t = 50; t <= 20000 && moved < 0; t += 50) {
            TestClock().AdvanceMilliseconds(50);
            run->EventClockTick();
            if (t % 100 == 0) run->ButtonTimerTick(true, false);
            if (t == c.pressAt) run->doContinue();
            if (Where().section != 0) moved = t;
        }
        EXPECT_EQ(moved, c.movedAt);
        if (c.movedAt > 0) {
            EXPECT_EQ(Where(), (Place{1, 0}));
            EXPECT_FALSE(screen.forwardEnabled); // the new page is incomplete too
        }
        screen.shown.sort();
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(screen.shown, expected);
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
    }
}

TEST_F(QuestionnaireRunTest, NothingMovesWhileAPageChangesNorAfterTheEnd) {
    MakeDoc(3);
    Set(0, "AdvanceAfterTimeLimit", "TRUE");
    Set(0, "TimeLimitSeconds", "1");
    Set(0, "ContinueOnColumn", "TRUE");
    Set(0, "ContinueColumnName", "q1");
    Protect(1, "Locked");
    Start();
    int prompts = 0;
    screen.passwords = [&](const QString&, const QString&, int) {
        ++prompts;
        // The time limit, the answered column, the movies and the keys all ask
        // to move while the prompt is up.
        EXPECT_TRUE(run->PageChanging());
        run->Results()->SetValue("q1", "Text=");
        TestClock().Advance(3000000);
        run->EventClockTick();
        run->ButtonTimerTick(true, true);
        run->doContinue();
        run->goBack();
        EXPECT_EQ(run->CurrentSection(), 0);
        return true;
    };
    run->doContinue();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Where(), (Place{1, 0}));
    EXPECT_FALSE(run->PageChanging());

    run->Done();
    EXPECT_EQ(screen.ended, (QStringList{"clocks stopped", "ended"}));
    const QByteArray written = DataFile();
    run->Results()->SetValue("late", "Text=after the end");
    run->AddTimedEventForTesting("0\tNext\t-1");
    run->EventClockTick();
    run->ButtonTimerTick(true, true);
    run->doContinue();
    run->goForward();
    run->goBack();
    run->NextSection();
    run->PreviousSection();
    run->Done();
    EXPECT_EQ(run->CurrentSection(), 1);
    EXPECT_EQ(DataFile(), written);
    EXPECT_EQ(screen.ended, (QStringList{"clocks stopped", "ended"}));
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}
