/*
 * Drives a questionnaire run window on a virtual clock to check when timed item events, time
 * limits, pauses before submitting, answered columns and movies move the run on or change the
 * forward button. Each test builds a document with MakeDoc and Set, opens the window through
 * Start, then advances time with Wait or MomentOfChange and reads the section, item visibility or
 * button state. Start must come after the document is complete, and AddMovie after Start, since it
 * adds players to the open window. Every time in the expectations is in milliseconds after the
 * first page was built.
 */
#include <gtest/gtest.h>

#include <QList>
#include <memory>
#include <utility>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "document/DocumentHooks.h"
#include "framework/MediaSeam.h"
#include "framework/PushButton.h"
#include "framework/ScriptedMedia.h"
#include "framework/TestSeams.h"
#include "framework/TimerControl.h"
#include "framework/VirtualClock.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/TaggedPlayer.h"
#include "runtime/wndQuestionnaire.h"

using framework::TestClock;

using runtest::kCell;
using runtest::kRow;
using runtest::Table;

namespace {

// How far a movie of 10 s has got; or one whose length the engine has not told
// yet, or one the engine cannot play.
enum class Movie { Unplayed, PlayingAt96, StoppedHalfway, EndedAt95, Opening, Unplayable };

// A run window on virtual time: its two clocks tick every 50 and 100 ms from
// the moment the first page is built.
class TimedEventsTest : public runtest::RunWindowFixture {
protected:
    // A text item, hidden at first when hidden is set, with its timing rows.
    void AddText(std::initializer_list<QStringList> timing, bool hidden = false) {
        // Item 0 of section 0 with no name; Table joins the rows into one TimingEvents value, and
        // an empty initial state leaves the item visible.
        AddItem(0, "Text", "",
                {{"text", "x"},
                 {"TimingInitialState", hidden ? "Initially Hidden" : ""},
                 {"TimingEvents", Table(timing)}});
    }

    // Opens the run window and builds the first page (its given iteration).
    void Start(bool testMode = false, qint32 iteration = 0) {
        // testMode reaches the window unchanged; the test-run cases below expect it to lift the
        // completion and movie rules.
        window = std::make_unique<wndQuestionnaire>(testMode);
        window->AttachDoc(doc.get());
        window->Run().StartAt(0);
        window->BuildSection(iteration);
        // The section's start time must equal the virtual clock now, so every later Wait counts
        // from the page being built.
        ASSERT_EQ(window->Run().TimeSectionStarted(), double(TestClock().Microseconds()));
        // Building the page must raise no message, so later TakeMessages checks see only what the
        // timed steps produce.
        ASSERT_TRUE(TakeMessages().isEmpty());
    }
    static void Wait(int milliseconds) { TestClock().AdvanceMilliseconds(milliseconds); }
    // The section on screen; -1 once the run has ended.
    qint32 Section() const { return window->Run().Finished() ? -1 : window->Run().CurrentSection(); }
    // An item is judged by the first control of its range in ItemRangeStarts.
    bool ItemVisible(int item) const { return window->ControlAt(window->ItemRangeStarts[item])->Visible(); }
    // The time after the page was built at which the run left section 0, in
    // steps of 50 ms up to 20 s; -1 when it stayed. At pressAt the participant
    // asks to go on.
    int MomentOfChange(int pressAt = -1) {
        // At most 400 steps; the press comes after the wait and before the check, so a press at
        // 5000 counts from 5000.
        for (int t = 50; t <= 20000; t += 50) {
            Wait(50);
            if (t == pressAt) window->Run().doContinue();
            if (Section() != 0) return t;
        }
        // A pause or limit that would end later than 20 s reads as no change.
        return -1;
    }

    // A movie of 10 s on the page, on the scripted media engine, played as far as
    // state says.
    TaggedPlayer* AddMovie(Movie state, bool controller = true) {
        // The controller flag picks which of the window's two movie templates the player is made
        // from.
        auto* player = dynamic_cast<TaggedPlayer*>(
            window->NewRunMember(controller ? window->aMovieWithControls : window->aMovie));
        EXPECT_NE(player, nullptr);
        window->AddRectControl(player);
        // movies only grows, so each player gets its own file, movie1.mov, movie2.mov and so on,
        // even across cases in one test, and the scripted engine never mixes their descriptions.
        const framework::FolderItem file =
            doc->location.Child("Videos").Child(QStringLiteral("movie%1.mov").arg(++movies));
        WriteBytes(file, "movie");
        framework::ScriptedMedia& media = framework::TestMedia();
        if (state == Movie::Unplayable) {
            // With no description the engine cannot open the file, and the player must report the
            // failure at once.
            media.DescribeMovie(file, std::nullopt);
            player->SetMovieFile(file);
            EXPECT_TRUE(player->PlaybackFailed());
            return player;
        }
        media.DescribeMovie(file, framework::MovieInfo{320, 240, 10000, true});
        // Without prompt playback the file stays opening, so an Opening movie still reports a
        // duration of 0; turning it back on right after leaves later movies unaffected.
        media.SetPromptPlayback(state != Movie::Opening);
        player->SetMovieFile(file);
        media.SetPromptPlayback(true);
        // The 10000 described above comes back as 10, so durations are in seconds.
        EXPECT_EQ(player->Duration(), state == Movie::Opening ? 0 : 10);
        if (state == Movie::Unplayed || state == Movie::Opening) return player;
        player->StartPlaying();
        // Positions are in seconds: 9.6 while still playing, or stopped at 5 or 9.5; the cases
        // below expect a stop at 9.5 to count as ended but playing at 9.6 not to.
        player->SetPosition(state == Movie::PlayingAt96 ? 9.6 : state == Movie::StoppedHalfway ? 5 : 9.5);
        if (state != Movie::PlayingAt96) player->StopPlaying();
        return player;
    }

    // Counts the movie files made, feeding their names.
    int movies = 0;
};

} // namespace

// ---- timed events ------------------------------------------------------------------------

TEST_F(TimedEventsTest, ItemsAreShownAndHiddenAtTheFirstTickAfterTheirTime) {
    // Item 0 is shown at 3 s, item 1 hidden 1 s into the pause, item 2 shown at once; the 5 s
    // pause cannot run out within the steps.
    MakeDoc(2);
    Set(0, {{"PauseBeforeSubmit", "5"}});
    AddText({{"Show", "3.0"}}, true);
    AddText({{"Hide", "p1.0"}});
    AddText({{"Show", "soon"}}, true); // no number: 0 s
    Start();
    struct Step {
        int wait;
        bool press;
        QList<bool> visible;
    };
    // Waits add up: the checks fall at 0, 50, 3000, 3050, 4000, 5000 and 5050 ms; the press at
    // 4000 starts the pause, so p1.0 falls due at 5000 and fires at the tick at 5050.
    const Step steps[] = {
        {0, false, {false, true, false}},   {50, false, {false, true, true}},
        {2950, false, {false, true, true}}, // 3 s exactly: not yet
        {50, false, {true, true, true}},    {950, true, {true, true, true}}, // the pause begins at 4 s
        {1000, false, {true, true, true}},  // 1 s into the pause: not yet
        {50, false, {true, false, true}},
    };
    for (const Step& s : steps) {
        Wait(s.wait);
        if (s.press) window->Run().doContinue();
        const QList<bool> visible{ItemVisible(0), ItemVisible(1), ItemVisible(2)};
        EXPECT_EQ(visible, s.visible) << "after " << s.wait;
    }
    EXPECT_EQ(Section(), 0);
    // Fired events leave the run's list, so no Show row remains once both have fired.
    EXPECT_TRUE(window->Run().TimedEvents().filter("Show").isEmpty()); // each fired once
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(TimedEventsTest, TheTimeLimitContinuesThroughThePauseAndThePauseEndMovesOn) {
    // The section is incomplete and its forward button held back: the time
    // limit moves on all the same.
    struct Case {
        const char* limit; // "" for none
        const char* pause;
        int pressAt;
        int movedAt;
    };
    // Traced: with a limit of 10 and a pause of 2, the tick at 10050 starts the pause, it ends at
    // 12050 and the next tick, 12100, moves on; with a press at 2000 and a limit of 3, the pause
    // would end at 4000, but the limit's tick at 3050 starts it again, giving 5100.
    const Case cases[] = {
        {"10", "", -1, 10050},
        {"10", "2", -1, 12100},  // the pause begins at the first tick after 10 s
        {"10", "2", 5000, 7050}, // a press starts it earlier; the limit no longer matters
        {"3", "2", 2000, 5100},  // the limit falls in the pause and starts it again
        {"", "0.5", 1000, 1550},
        {"", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + "/" + c.pause + "/" + std::to_string(c.pressAt));
        MakeDoc(3);
        // With this setting and both questions unanswered the forward button stays disabled, so
        // only the limit, the press or the pause end can move the run.
        doc->Settings->SetValue("ForwardEnabledOnCompletion", "TRUE");
        AddItem(0, "Text-Response Question", "q1", {});
        AddItem(1, "Text-Response Question", "q2", {});
        // The limit is switched on only in the cases that give one.
        Set(0, {{"AdvanceAfterTimeLimit", *c.limit ? "TRUE" : ""}, {"TimeLimitSeconds", c.limit},
                {"PauseBeforeSubmit", c.pause}});
        Start();
        EXPECT_EQ(MomentOfChange(c.pressAt), c.movedAt);
        if (c.movedAt > 0) {
            EXPECT_EQ(Section(), 1);
            EXPECT_FALSE(window->btnForward->Enabled()); // the new page is incomplete too
        }
        EXPECT_TRUE(TakeMessages().isEmpty());
    }
}

TEST_F(TimedEventsTest, AnAnsweredColumnContinuesOnceAnyEntryExists) {
    struct Case {
        bool iterate;
        const char* pause;
        const char* column;
        const char* value;
        int movedAt;
    };
    // The column name matches regardless of case, and any stored entry counts, even one with an
    // empty part; a value in another column, or in q1 while iteration 2 is on screen, does not
    // move the run.
    const Case cases[] = {
        {false, "", "q1", " =0", 150},
        {false, "", "Q1", "Text=", 150},
        {false, "", "q1", "=", 150},
        {false, "", "q2", "Text=x", -1},
        {true, "", "q1_2", "Text=", 150}, // data row 2 of an iterating section
        {true, "", "q1", "Text=x", -1},
        {false, "1", "q1", "=1", 1200}, // the pause starts once and runs out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + (c.iterate ? " iterating" : "") + " pause " + c.pause);
        MakeDoc(2);
        Set(0, {{"ContinueOnColumn", "true"}, {"ContinueColumnName", "q1"}, {"PauseBeforeSubmit", c.pause}});
        if (c.iterate)
            Set(0, {{"Iterate", "TRUE"}, {"NumberOfIterations", "3"}, {"IterationOrder", "In Order"},
                    {"IterationData", "word" + kRow + "a" + kRow + "b" + kRow + "c"}});
        // An iterating case builds iteration 2, so the column it waits for is q1_2.
        Start(false, c.iterate ? 2 : 0);
        Wait(100);
        EXPECT_EQ(Section(), 0);
        // Set after the first ticks, so the move must come from a later tick seeing the entry;
        // with a pause of 1, the tick at 150 starts the pause, it ends at 1150 and the run moves
        // at 1200.
        window->Run().Results()->SetValue(c.column, c.value);
        const int moved = MomentOfChange();
        // MomentOfChange counts from the value set at 100 ms, hence the 100 taken off: the tick at
        // 150 reads as 50.
        EXPECT_EQ(moved, c.movedAt < 0 ? -1 : c.movedAt - 100);
        if (c.movedAt > 0) EXPECT_EQ(Section(), 1);
    }
}

TEST_F(TimedEventsTest, ATimedNextAndAnAnsweredColumnAtOneTickGoForwardOnceWithoutThePause) {
    // Three sections, so moving twice would show as section 2.
    MakeDoc(3);
    Set(0, {{"PauseBeforeSubmit", "2"}, {"ContinueOnColumn", "TRUE"}, {"ContinueColumnName", "q1"}});
    AddText({{"Show", "0.5"}}, true);
    Start();
    // Both rows fall due at 0.5 s together with the Show row, at the same tick that sees the
    // answered column.
    window->Run().AddTimedEventForTesting("0.5\tNext\t-1");
    window->Run().AddTimedEventForTesting("0.5\tContinue\t-1");
    Wait(500);
    window->Run().Results()->SetValue("q1", "Text=");
    Wait(50);
    EXPECT_EQ(Section(), 1);
    // -1 means no press was recorded, so the 2 s pause never began.
    EXPECT_EQ(window->Run().TimeUserPressedContinue(), -1);
    EXPECT_TRUE(window->Run().TimedEvents().isEmpty());
}

TEST_F(TimedEventsTest, APauseEventWithANegativeTimeWaitsForAPause) {
    struct Case {
        const char* time;
        bool press;
        bool visibleAt1s;
        bool visibleAfter;
    };
    // A p time below zero fires only once a pause begins, at the tick after the press at 1000,
    // whatever the case of p; p0 behaves the same, while a negative time without p fires at the
    // first tick.
    const Case cases[] = {
        {"p-2", false, false, false}, {"P-5", false, false, false}, {"p-2", true, false, true},
        {"p0", true, false, true},    {"-1", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + (c.press ? " pressed" : ""));
        MakeDoc(2);
        Set(0, {{"PauseBeforeSubmit", "3"}});
        AddText({{"Show", c.time}}, true);
        Start();
        Wait(1000);
        EXPECT_EQ(ItemVisible(0), c.visibleAt1s);
        if (c.press) window->Run().doContinue();
        Wait(50);
        EXPECT_EQ(ItemVisible(0), c.visibleAfter);
        // 5 s more runs out the 3 s pause begun at 1000, so only the pressed cases reach section
        // 1.
        Wait(5000);
        EXPECT_EQ(Section(), c.press ? 1 : 0);
    }
}

// ---- the forward button and movies -------------------------------------------------------------

TEST_F(TimedEventsTest, TheForwardButtonFollowsCompletionAndRequiredMovies) {
    struct Case {
        const char* name;
        bool test;
        const char* setting;
        bool answered;
        QList<Movie> required;
        bool enabled;
    };
    // A test run enables the button though the question is unanswered and a required movie never
    // played; a movie that cannot be played does not hold the button back.
    const Case cases[] = {
        {"no completion rule", false, "FALSE", false, {Movie::Unplayed}, true},
        {"no setting", false, "", false, {}, true},
        {"incomplete", false, "TRUE", false, {}, false},
        {"complete", false, "true", true, {}, true},
        {"a required movie not played", false, "TRUE", true, {Movie::Unplayed}, false},
        {"a required movie still playing at its end", false, "TRUE", true, {Movie::PlayingAt96}, false},
        {"a required movie stopped halfway", false, "TRUE", true, {Movie::StoppedHalfway}, false},
        {"a required movie ended", false, "TRUE", true, {Movie::EndedAt95}, true},
        {"one of two required movies ended", false, "TRUE", true, {Movie::EndedAt95, Movie::Unplayed}, false},
        {"a required movie ended, incomplete", false, "TRUE", false, {Movie::EndedAt95}, false},
        {"a required movie still being opened", false, "TRUE", true, {Movie::Opening}, false},
        {"a required movie that cannot be played", false, "TRUE", true, {Movie::Unplayable}, true},
        {"a test run", true, "TRUE", false, {Movie::Unplayed}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDoc(2);
        doc->Settings->SetValue("ForwardEnabledOnCompletion", c.setting);
        AddItem(0, "Text-Response Question", "q1", {});
        Start(c.test);
        for (Movie m : c.required) window->MoviesRequired << AddMovie(m);
        if (c.answered) window->Run().Results()->SetValue("q1", "Text=yes");
        // Set to the opposite of the expected state, so the check below passes only if a tick
        // changed it.
        window->btnForward->SetEnabled(!c.enabled);
        // 100 ms lets both clocks tick at least once.
        Wait(100);
        EXPECT_EQ(window->btnForward->Enabled(), c.enabled);
        EXPECT_EQ(Section(), 0);
    }
}

TEST_F(TimedEventsTest, APauseKeepsTheForwardButtonDisabledUntilItEnds) {
    MakeDoc(2);
    Set(0, {{"PauseBeforeSubmit", "1"}});
    Start();
    Wait(100);
    EXPECT_TRUE(window->btnForward->Enabled());
    // The press at 100 starts the 1 s pause; at 1100 it has just reached its end, which is not yet
    // a move, and the button stays disabled meanwhile.
    window->Run().doContinue();
    Wait(1000);
    EXPECT_FALSE(window->btnForward->Enabled());
    EXPECT_EQ(Section(), 0);
    Wait(100);
    EXPECT_EQ(Section(), 1);
    EXPECT_TRUE(window->btnForward->Enabled());
}

TEST_F(TimedEventsTest, MoviesThatContinueMoveOnOnceAllHaveEndedAndTheButtonIsEnabled) {
    struct Case {
        const char* name;
        bool test;
        const char* setting;
        bool complete;
        QList<Movie> movies;
        bool moves;
    };
    // Every listed movie must have ended and, under the completion rule, the page be complete; a
    // test run moves even when the question is unanswered.
    const Case cases[] = {
        {"ended", false, "FALSE", false, {Movie::EndedAt95}, true},
        {"ended, incomplete under the completion rule", false, "TRUE", false, {Movie::EndedAt95}, false},
        {"ended, complete under the completion rule", false, "TRUE", true, {Movie::EndedAt95}, true},
        {"one of two ended", false, "FALSE", false, {Movie::EndedAt95, Movie::StoppedHalfway}, false},
        {"both ended", false, "FALSE", false, {Movie::EndedAt95, Movie::EndedAt95}, true},
        {"still playing at its end", false, "FALSE", false, {Movie::PlayingAt96}, false},
        {"still being opened", false, "FALSE", false, {Movie::Opening}, false},
        {"one that cannot be played", false, "FALSE", false, {Movie::Unplayable}, true},
        {"a test run", true, "TRUE", false, {Movie::EndedAt95}, true},
    };
    // Each case runs with the continue button shown and hidden, expecting the same outcome either
    // way.
    for (bool hidden : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (hidden ? ", button hidden" : ""));
            MakeDoc(3);
            doc->Settings->SetValue("ForwardEnabledOnCompletion", c.setting);
            Set(0, {{"HideContinueButton", hidden ? "TRUE" : ""}});
            AddItem(0, "Text-Response Question", "q1", {});
            Start(c.test);
            if (c.complete) window->Run().Results()->SetValue("q1", "Text=yes");
            for (Movie m : c.movies) window->MoviesThatContinue << AddMovie(m);
            Wait(100);
            // Once: the next page has no movies.
            EXPECT_EQ(Section(), c.moves ? 1 : 0);
        }
    }
}

TEST_F(TimedEventsTest, AMovieWithoutControllerPlaysThroughOnceAndThenResistsReplaying) {
    enum class Act { None, Start, Stop, End };
    struct Step {
        double position; // moved to before the act
        Act act;
        const char* tag;
        bool playing;
    };
    struct Case {
        const char* name;
        bool controller;
        bool looping;
        QList<Step> steps;
    };
    // First case traced: a stop at 5 leaves it playing, the end report stops it, and a later start
    // from 10 or from 0 is refused with tag stopped; the third case shows a start from 5 after the
    // end plays again.
    const Case cases[] = {
        {"plays through once",
         false,
         false,
         {{0, Act::None, "ready", false},
          {0, Act::Start, "played", true},
          {5, Act::Stop, "played", true}, // stopped halfway: it plays on
          {9, Act::End, "played", false},
          {10, Act::Start, "stopped", false}, // started again from its end
          {0, Act::Start, "stopped", false}}},
        {"started again from its start",
         false,
         false,
         {{0, Act::Start, "played", true}, {9, Act::End, "played", false}, {0, Act::Start, "stopped", false}}},
        {"started again from the middle",
         false,
         false,
         {{0, Act::Start, "played", true}, {9, Act::End, "played", false}, {5, Act::Start, "played", true}}},
        {"a looping movie cannot be stopped",
         false,
         true,
         {{0, Act::Start, "played", true}, {9.9, Act::Stop, "played", true}}},
        {"a movie with a controller has no rules",
         true,
         false,
         {{0, Act::Start, "", true}, {5, Act::Stop, "", false}, {9, Act::End, "", false}, {0, Act::Start, "", true}}},
    };
    // One page serves every case; each adds its own movie to it.
    MakeDoc(1);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaggedPlayer* player = AddMovie(Movie::Unplayed, c.controller);
        player->SetLooping(c.looping);
        for (const Step& s : c.steps) {
            // The position is set before each act, which decides what a start after the end does.
            player->SetPosition(s.position);
            if (s.act == Act::Start) player->StartPlaying();
            if (s.act == Act::Stop) player->StopPlaying();
            // The end comes as a report from the scripted engine for the player's file, not from
            // the position.
            if (s.act == Act::End) framework::TestMedia().ReportEnded(player->MovieFile());
            EXPECT_EQ(player->tag, s.tag) << "at " << s.position;
            EXPECT_EQ(player->Playing(), s.playing) << "at " << s.position;
        }
    }
}

// ---- no move inside a move, errors -------------------------------------------------------------

TEST_F(TimedEventsTest, TheClocksStartNoMoveWhileAPageChangesNorAfterTheEnd) {
    MakeDoc(3);
    Set(0, {{"AdvanceAfterTimeLimit", "TRUE"}, {"TimeLimitSeconds", "1"}, {"ContinueOnColumn", "TRUE"},
            {"ContinueColumnName", "q1"}});
    // Section 1 asks for a password, so leaving section 0 keeps the page change under way while
    // the check below runs.
    Set(1, {{"SectionName", "Locked"}, {"PasswordRequired", "TRUE"}, {"Password", "secret"}});
    Start();
    window->MoviesThatContinue << AddMovie(Movie::EndedAt95);
    int prompts = 0;
    DocumentHooks::SetPasswordCheck([&](const QString&, const QString&, int) {
        ++prompts;
        // The time limit, the answered column and the ended movie all ask to move
        // while the prompt is up.
        window->Run().Results()->SetValue("q1", "Text=");
        // 3 s passes the 1 s limit and gives both clocks many ticks; none may start a second move
        // while the first is under way.
        Wait(3000);
        EXPECT_TRUE(window->Run().PageChanging());
        EXPECT_EQ(window->Run().CurrentSection(), 0);
        return true;
    });
    window->Run().doContinue();
    // One prompt and section 1: the requests made during the prompt were dropped, not run
    // afterwards.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Section(), 1);
    EXPECT_TRUE(window->Run().TimedEvents().isEmpty());

    // After Done, a due Next row and direct calls to both tick handlers must neither change the
    // section nor raise a message.
    window->Run().Done();
    window->Run().AddTimedEventForTesting("0\tNext\t-1");
    window->EventTimer_Action();
    window->ButtonPrimer_Action();
    EXPECT_EQ(window->Run().CurrentSection(), 1);
    EXPECT_TRUE(window->Run().Finished());
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(TimedEventsTest, AFailingTickIsReportedSwitchesItsClockOffAndEndsTheRunKeepingItsData) {
    struct Case {
        const char* message;
        bool eventClock;
    };
    // The event clock fails on a Hide row for controls the page lacks, the button clock on the
    // document settings being null; each failure must show its message once.
    for (const Case& c : {Case{"A serious error occured in the EventTimer.", true},
                          Case{"A serious error occured in the ButtonPrimer.", false}}) {
        SCOPED_TRACE(c.message);
        MakeDoc(2);
        doc->Settings->SetValue("ForwardEnabledOnCompletion", "TRUE");
        AddText({});
        Start();
        // Written before the failure; it must reach the data file when the run ends.
        window->Run().Results()->SetValue("q1", "Text=kept");
        framework::DictionaryPtr settings = doc->Settings;
        if (c.eventClock) {
            // An item range that names controls the page does not have.
            window->ItemRangeStarts[1] = 100000;
            window->Run().AddTimedEventForTesting("0\tHide\t0");
        } else {
            doc->Settings = nullptr;
        }
        Wait(100);
        // Restored right after the ticks, so the checks and the next case read the real settings.
        doc->Settings = settings;
        EXPECT_EQ(TakeMessages(), QStringList{" | " + QString(c.message)});
        EXPECT_EQ((c.eventClock ? window->EventTimer : window->ButtonPrimer)->Mode(), framework::TimerMode::Off);
        EXPECT_TRUE(window->Run().Finished());
        EXPECT_TRUE(ReadBytes(window->Run().DataFile()).contains("kept"));
        // A further second brings no new message, as the failed clock stays off.
        Wait(1000);
        EXPECT_TRUE(TakeMessages().isEmpty());
    }
}
