#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

#include "RunFixture.h"
#include "RunPlaces.h"
#include "document/DocumentFolderFixture.h"
#include "document/DocumentHooks.h"
#include "document/MediaUtils.h"
#include "framework/Dictionary.h"
#include "framework/PushButton.h"
#include "framework/TestSeams.h"
#include "framework/TimerControl.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/SessionFile.h"
#include "support/ShownReport.h"
#include "support/WindowDriver.h"

using framework::TestClock;
using framework::TestMessages;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;

using runtest::kEnded;
using runtest::Move;
using runtest::Place;
using runtest::kCell;
using runtest::kRow;
using runtest::Table;

namespace {

class NavigationTest : public runtest::RunWindowFixture {
protected:
    // Runs the document (a test run of one section when section >= 0, a test
    // run of all when test is set) with the participant's script.
    void Run(std::function<void(wndQuestionnaire&)> script, bool test = false, qint32 section = -1) {
        ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
            auto& w = static_cast<wndQuestionnaire&>(d.Window());
            // The navigation alone moves the run: no timed event or button rule.
            w.EventTimer->SetMode(framework::TimerMode::Off);
            w.ButtonPrimer->SetMode(framework::TimerMode::Off);
            script(w);
        });
        if (test || section >= 0)
            QuestionnaireUtils::TestQuestionnaire(*doc, section);
        else
            QuestionnaireUtils::RunQuestionnaire(*doc);
    }

    static Place Where(const wndQuestionnaire& w) {
        return w.Run().Finished() ? kEnded : Place{w.Run().CurrentSection(), w.Run().CurrentIteration()};
    }

    // Answers the password prompts from a queue and records their messages.
    void AnswerPasswords(QList<bool> answers) {
        passwords.queued = std::move(answers);
        DocumentHooks::SetPasswordCheck([this](const QString& message, const QString& password, int tries) {
            const bool given = passwords.Answer(message, password, tries);
            if (duringPrompt) duringPrompt();
            return given;
        });
    }

    runtest::PasswordAnswers passwords;
    std::function<void()> duringPrompt;
};

} // namespace

// ---- forward and back ------------------------------------------------------------------

TEST_F(NavigationTest, ForwardAndBackStepThroughIterationsAndAdmittedSectionsAndTheLastPageEndsTheRun) {
    // Sections: 0 plain, 1 iterating, 2 skipped by its conditions, 3 plain.
    struct Step {
        Move move;
        Place to;
    };
    struct Case {
        const char* count;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"3",
         {{Move::Back, {0, 0}},  // nothing before the first section
          {Move::Forward, {1, 0}}, {Move::Forward, {1, 1}}, {Move::Forward, {1, 2}}, {Move::Forward, {3, 0}},
          {Move::Back, {1, 2}},  {Move::Back, {1, 1}},     {Move::Back, {1, 0}},     {Move::Back, {0, 0}},
          {Move::Forward, {1, 0}}, {Move::Forward, {1, 1}}, {Move::Forward, {1, 2}}, {Move::Forward, {3, 0}},
          {Move::Forward, kEnded}}},
        // A count with a fraction runs its whole iterations, forward and back.
        {"2.5",
         {{Move::Forward, {1, 0}}, {Move::Forward, {1, 1}}, {Move::Forward, {3, 0}}, {Move::Back, {1, 1}},
          {Move::Forward, {3, 0}}, {Move::Forward, kEnded}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        MakeDoc(4);
        Iterate(1, c.count);
        Skip(2);
        QList<Place> seen;
        Run([&](wndQuestionnaire& w) {
            EXPECT_EQ(Where(w), (Place{0, 0}));
            for (const Step& s : c.steps) {
                if (s.to == kEnded) w.Run().Results()->SetValue("last", "Text=given on the last page");
                if (s.move == Move::Forward)
                    WindowDriver(w).Push("btnForward");
                else
                    w.Run().goBack();
                seen << Where(w);
            }
            EXPECT_FALSE(w.isVisible());
        });
        QList<Place> expected;
        for (const Step& s : c.steps) expected << s.to;
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(DataFile().contains("given on the last page"));
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
    }
}

TEST_F(NavigationTest, ASingleSectionTestEndsAtTheFirstForwardAndIsAlwaysComplete) {
    MakeDoc(3);
    Iterate(1, "3");
    AddItem(1, "Text-Response Question", "q1");
    bool complete = false;
    Run(
        [&](wndQuestionnaire& w) {
            EXPECT_EQ(Where(w), (Place{1, 0}));
            complete = w.Run().SectionComplete();
            w.Run().Results()->SetValue("seen", "Text=yes");
            WindowDriver(w).Push("btnForward");
            EXPECT_EQ(Where(w), kEnded);
        },
        true, 1);
    EXPECT_TRUE(complete);
    EXPECT_TRUE(DataFile("Test Data").contains("yes"));
}

TEST_F(NavigationTest, GoingForwardHoldsTheButtonBackOnlyWhenCompletionIsAskedOutsideATestRun) {
    struct Case {
        const char* setting;
        bool test;
        bool enabledAfter;
    };
    for (const Case& c : {Case{"TRUE", false, false}, Case{"true", false, false}, Case{"FALSE", false, true},
                          Case{"", false, true}, Case{"TRUE", true, true}}) {
        SCOPED_TRACE(std::string(c.setting) + (c.test ? " test" : ""));
        MakeDoc(2);
        doc->Settings->SetValue("ForwardEnabledOnCompletion", c.setting);
        bool enabled = !c.enabledAfter;
        Run(
            [&](wndQuestionnaire& w) {
                WindowDriver(w).Push("btnForward");
                EXPECT_EQ(Where(w), (Place{1, 0}));
                enabled = w.btnForward->Enabled();
                w.Run().Done();
            },
            c.test);
        EXPECT_EQ(enabled, c.enabledAfter);
    }
}

// ---- the pause and the time in a section ----------------------------------------------------

TEST_F(NavigationTest, APauseDisablesTheForwardButtonAndMovesOnlyWhenItEnds) {
    struct Case {
        const char* pause;
        bool pauses;
    };
    for (const Case& c : {Case{"2", true}, Case{".5", true}, Case{" 3", true}, Case{"0", false}, Case{"", false},
                          Case{"soon", false}}) {
        SCOPED_TRACE(c.pause);
        MakeDoc(2);
        Set(0, "PauseBeforeSubmit", c.pause);
        Run([&](wndQuestionnaire& w) {
            TestClock().Advance(1000000);
            const double pressed = double(TestClock().Microseconds());
            WindowDriver(w).Push("btnForward");
            if (!c.pauses) {
                EXPECT_EQ(Where(w), (Place{1, 0}));
                EXPECT_TRUE(w.btnForward->Enabled());
            } else {
                EXPECT_EQ(Where(w), (Place{0, 0}));
                EXPECT_FALSE(w.btnForward->Enabled());
                EXPECT_EQ(w.Run().TimeUserPressedContinue(), pressed);
                // A further request restarts the pause.
                TestClock().Advance(300000);
                w.Run().doContinue();
                EXPECT_EQ(w.Run().TimeUserPressedContinue(), pressed + 300000);
                EXPECT_EQ(Where(w), (Place{0, 0}));
                // The pause's end goes forward, and the next page has no pause.
                w.Run().goForward();
                EXPECT_EQ(Where(w), (Place{1, 0}));
                EXPECT_EQ(w.Run().TimeUserPressedContinue(), -1);
            }
            w.Run().Done();
        });
    }
}

TEST_F(NavigationTest, TheTimeInASectionIsRecordedWithTwoDecimalsAndVisitsAddUp) {
    MakeDoc(2);
    Set(0, "TimerEnabled", "TRUE");
    Set(0, "TimerColumnName", "t0");
    Set(0, "PauseBeforeSubmit", "2");
    Iterate(1, "2", "In Reverse Order");
    Set(1, "TimerEnabled", "true");
    Set(1, "TimerColumnName", "t1");
    QStringList values;
    auto record = [&](wndQuestionnaire& w, const QString& column) { values << w.Run().Results()->Lookup(column, "<none>"); };
    Run([&](wndQuestionnaire& w) {
        TestClock().Advance(1234000);
        // 1.234 seconds to the press, then the pause of 2: 3.234.
        w.Run().doContinue();
        TestClock().Advance(2000000);
        w.Run().goForward();
        record(w, "t0");
        // The iterations show data rows 1 and 0: each row has its column.
        TestClock().Advance(500000);
        w.Run().goForward();
        TestClock().Advance(250000);
        w.Run().goBack();
        record(w, "t1_1");
        record(w, "t1_0");
        // A second visit of 2.5 seconds adds up.
        w.Run().goBack();
        TestClock().Advance(2500000);
        w.Run().goForward();
        record(w, "t1_1");
        record(w, "t0");
        w.Run().Done();
    });
    EXPECT_EQ(values, (QStringList{"=3.23", "=0.50", "=0.25", "=0.50", "=5.73"}));
}

// ---- the completion test -----------------------------------------------------------------

TEST_F(NavigationTest, ASectionIsCompleteWhenEveryAnswerItShowsHasAnEntry) {
    const QString skipUnlessYes = "q1" + kCell + "=" + kCell + "yes";
    struct Case {
        const char* name;
        std::function<void()> items;
        QList<std::pair<QString, QString>> answers; // given after the build
        bool complete;
    };
    const Case cases[] = {
        {"no items", [] {}, {}, true},
        {"a question unanswered", [this] { AddItem(0, "Text-Response Question", "q1"); }, {}, false},
        {"a question answered with an empty text",
         [this] { AddItem(0, "Text-Response Question", "q1"); },
         {{"Q1", "Text="}},
         true},
        {"only a pick-all-that-apply question",
         [this] { AddItem(0, "Pick All That Apply Question", "p"); }, {}, true},
        {"a text records nothing",
         [this] { AddItem(0, "Text", "", {{"Text", "Hello"}}); }, {}, true},
        {"a question its conditions leave out",
         [this] {
             AddItem(0, "Text-Response Question", "q1", {{"Conditions", "group" + kCell + "=" + kCell + "A"}});
         },
         {},
         true},
        {"a question an answer on the page brings in after the build",
         [this, skipUnlessYes] {
             AddItem(0, "Text-Response Question", "q1");
             AddItem(0, "Text-Response Question", "q2", {{"IncludeOrSkip", "Skip"}, {"Conditions", skipUnlessYes}});
         },
         {{"q1", "Text=yes"}},
         true},
        {"a keystroke item without its key",
         [this] { AddItem(0, "Keystroke Response", "k", {{"Options", "a" + kCell + "apple"}}); },
         {},
         false},
        {"a keystroke item with its key",
         [this] { AddItem(0, "Keystroke Response", "k", {{"Options", "a" + kCell + "apple"}}); },
         {{"k", "a=apple"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDoc(1);
        c.items();
        bool complete = !c.complete;
        Run([&](wndQuestionnaire& w) {
            for (const auto& [column, value] : c.answers) w.Run().Results()->SetValue(column, value);
            complete = w.Run().SectionComplete();
            w.Run().Done();
        });
        EXPECT_EQ(complete, c.complete);
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
    }
}

// ---- a page with nothing to answer --------------------------------------------------------

namespace {

// A participant's run of a document whose forward button waits, as by
// default, until the page is complete; its clocks tick on virtual time, and
// the participant presses keys and clicks with the mouse.
class CompletionRunTest : public runtest::RunWindowFixture {
protected:
    // A document of one section that iterates, in order, over the data rows
    // of the column "opt".
    void MakeIteratingDoc(const QStringList& cells) {
        doc = runtest::RunDocument(1);
        ASSERT_EQ(doc->Settings->Lookup("ForwardEnabledOnCompletion"), "TRUE");
        Iterate(0, QString::number(cells.size()));
        Set(0, "IterationData", (QStringList{"opt"} + cells).join(kRow));
    }

    // The participant reads the page for a tenth of a second: the button
    // timer follows the page once more.
    static void Read() {
        QCoreApplication::processEvents();
        TestClock().AdvanceMilliseconds(100);
    }
    static void PressKey(wndQuestionnaire& w, char key) { QTest::keyClick(w.windowHandle(), key); }
    static void ClickAt(wndQuestionnaire& w, const framework::Control& control) {
        const QWidget* widget = control.Widget();
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(&w, widget->rect().center()));
    }
    static void ClickForward(wndQuestionnaire& w) { ClickAt(w, *w.btnForward); }
    // Clicks the page's control bound to binding (a choice or a picture).
    static void ClickBound(wndQuestionnaire& w, const QString& binding) {
        for (framework::Control* c : w.TempControls)
            if (c->Index() >= 0 && RuntimeHooks::GetBinding(*c) == binding) return ClickAt(w, *c);
        ADD_FAILURE() << "no control bound to " << binding.toStdString();
    }
    static Place Where(const wndQuestionnaire& w) {
        return w.Run().Finished() ? kEnded : Place{w.Run().CurrentSection(), w.Run().CurrentIteration()};
    }
    // A page that holds the participant is left as Ctrl+Q leaves it.
    static void LeaveIfHeld(wndQuestionnaire& w) {
        if (w.Run().Finished()) return;
        ADD_FAILURE() << "the participant is held on the page";
        w.Run().Done();
    }

    QHash<QString, QString> Recorded() const { return testsupport::SessionValues(DataFile()); }
};

} // namespace

// The key a Keystroke Response item accepts comes from the data row; a row
// that gives none leaves the page nothing to answer, and its forward button
// takes the participant on at once.
TEST_F(CompletionRunTest, APageWhoseDataRowGivesNoKeyLetsTheParticipantGoOn) {
    MakeIteratingDoc({"j", "", "k"});
    AddItem(0, "Keystroke Response", "key", {{"Options", Table({{"<row.opt>", "pressed"}})}});
    QList<bool> enabled;
    QList<Place> seen;
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        auto& w = static_cast<wndQuestionnaire&>(d.Window());
        // The first row's key "j": a key it does not accept and a click on
        // the grey button leave the page waiting; "j" answers it.
        Read();
        enabled << w.btnForward->Enabled();
        PressKey(w, 'k');
        Read();
        enabled << w.btnForward->Enabled();
        ClickForward(w);
        seen << Where(w);
        PressKey(w, 'j');
        Read();
        enabled << w.btnForward->Enabled();
        ClickForward(w);
        seen << Where(w);
        // The second row gives no key: nothing to press, and nothing asked.
        Read();
        enabled << w.btnForward->Enabled();
        PressKey(w, 'j');
        ClickForward(w);
        seen << Where(w);
        // The third row's key "k" is waited for again.
        Read();
        enabled << w.btnForward->Enabled();
        PressKey(w, 'k');
        Read();
        enabled << w.btnForward->Enabled();
        ClickForward(w);
        seen << Where(w);
        LeaveIfHeld(w);
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    EXPECT_EQ(enabled, (QList<bool>{false, false, true, true, false, true}));
    EXPECT_EQ(seen, (QList<Place>{{0, 0}, {0, 1}, {0, 2}, kEnded}));
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
    const QHash<QString, QString> recorded = Recorded();
    EXPECT_EQ(recorded.value("key_0"), "j:0.200000;");
    EXPECT_FALSE(recorded.contains("key_1"));
    EXPECT_EQ(recorded.value("key_2"), "k:0.100000;");
}

// A question that offers nothing to answer with (a Keystroke Response item
// whose keys the data row leaves empty, a multiple-choice or pick-image question
// without options) does not hold its page; the same question with something to
// answer with holds it until it is answered.
TEST_F(CompletionRunTest, AQuestionWithNothingToAnswerWithDoesNotHoldItsPage) {
    struct Case {
        const char* name;
        const char* kind;
        QString options;   // filled in from the page's data row
        const char* cell;  // the row's "opt"
        // The participant's answer; none for a question without anything to
        // answer with.
        std::function<void(wndQuestionnaire&)> answer;
        const char* recorded;  // the data file's value of the answer
    };
    const Case cases[] = {
        {"a keystroke item with the row's key", "Keystroke Response", Table({{"<row.opt>", "pressed"}}), "j",
         [](wndQuestionnaire& w) { PressKey(w, 'j'); }, "j:0.100000;"},
        {"a keystroke item whose row gives no key", "Keystroke Response", Table({{"<row.opt>", "pressed"}}), "",
         nullptr, ""},
        {"a multiple-choice question with options", "Multiple-Choice Question", Table({{"Yes", "1"}, {"No", "2"}}),
         "", [](wndQuestionnaire& w) { ClickBound(w, "q_0=2"); }, "2"},
        {"a multiple-choice question without options", "Multiple-Choice Question", "", "", nullptr, ""},
        {"a multiple-choice question whose row gives no options", "Multiple-Choice Question", "<row.opt>", "",
         nullptr, ""},
        {"a pick-image question with a picture", "Pick Image Question", Table({{"<row.opt>", "cat"}}), "cat.png",
         [](wndQuestionnaire& w) { ClickBound(w, "radio=q_0=cat"); }, "cat"},
        {"a pick-image question without options", "Pick Image Question", "", "cat.png", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeIteratingDoc({c.cell});
        QImage cat(60, 40, QImage::Format_RGB32);
        cat.fill(Qt::darkGreen);
        ASSERT_TRUE(cat.save(
            MediaUtils::MediaFolder(doc.get(), MediaUtils::kImages, testsupport::ShownReport()).Child("cat.png").Path(),
            "PNG"));
        AddItem(0, c.kind, "q", {{"questiontext", "Which?"}, {"Options", c.options}});
        QList<bool> enabled;
        ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
            auto& w = static_cast<wndQuestionnaire&>(d.Window());
            Read();
            enabled << w.btnForward->Enabled();
            if (c.answer) {
                c.answer(w);
                Read();
                enabled << w.btnForward->Enabled();
            }
            ClickForward(w);
            LeaveIfHeld(w);
        });
        QuestionnaireUtils::RunQuestionnaire(*doc);
        EXPECT_EQ(enabled, c.answer ? (QList<bool>{false, true}) : (QList<bool>{true}));
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
        const QHash<QString, QString> recorded = Recorded();
        if (c.answer)
            EXPECT_EQ(recorded.value("q_0", "<none>"), c.recorded);
        else
            EXPECT_FALSE(recorded.contains("q_0"));
    }
}

// ---- passwords ------------------------------------------------------------------------------

TEST_F(NavigationTest, EveryProtectedSectionAsksForItsPasswordWhenEnteredForwardOrBack) {
    // Section 1 is protected and iterates; sections 0 and 2 are open.
    const QList<runtest::PasswordStep> steps = runtest::PasswordSteps();
    MakeDoc(3);
    Protect(1, "Locked");
    Iterate(1, "2");
    Set(0, "TimerEnabled", "TRUE");
    Set(0, "TimerColumnName", "t0");
    QList<Place> seen;
    QList<bool> asked;
    QStringList times;
    Run([&](wndQuestionnaire& w) {
        for (const runtest::PasswordStep& s : steps) {
            AnswerPasswords({s.answer});
            passwords.prompts.clear();
            TestClock().Advance(1000000);
            if (s.move == Move::Forward)
                w.Run().doContinue();
            else
                w.Run().goBack();
            seen << Where(w);
            asked << (passwords.prompts == QStringList{"Locked requires a password."});
            if (seen.size() <= 2) times << w.Run().Results()->Lookup("t0");
        }
        w.Run().Done();
    });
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

// ---- no move inside a move, none after the end --------------------------------------------------

TEST_F(NavigationTest, ARequestWhileAPageChangesIsIgnoredAndNothingMovesAfterTheEnd) {
    MakeDoc(4);
    Protect(1, "Locked");
    Protect(2, "Locked too");
    QList<Place> seenDuringPrompt;
    Run([&](wndQuestionnaire& w) {
        duringPrompt = [&] {
            // A timed event, a key or a movie asking to move while the prompt is up.
            EXPECT_TRUE(w.Run().PageChanging());
            w.Run().doContinue();
            w.Run().goForward();
            w.Run().goBack();
            seenDuringPrompt << Where(w);
        };
        AnswerPasswords({true});
        w.Run().doContinue();
        EXPECT_EQ(Where(w), (Place{1, 0}));
        EXPECT_FALSE(w.Run().PageChanging());
        duringPrompt = nullptr;
        w.Run().Done();
        EXPECT_EQ(w.ButtonPrimer->Mode(), framework::TimerMode::Off);
        EXPECT_EQ(w.EventTimer->Mode(), framework::TimerMode::Off);
        EXPECT_FALSE(w.isVisible());
        // After the end nothing builds a page again.
        const QByteArray written = DataFile();
        w.Run().Results()->SetValue("late", "Text=after the end");
        w.Run().doContinue();
        w.Run().goForward();
        w.Run().goBack();
        w.Run().NextSection();
        w.Run().PreviousSection();
        EXPECT_EQ(w.Run().CurrentSection(), 1);
        EXPECT_TRUE(w.TempControls.isEmpty());
        EXPECT_EQ(DataFile(), written);
    });
    EXPECT_EQ(passwords.prompts, QStringList{"Locked requires a password."});
    EXPECT_EQ(seenDuringPrompt, (QList<Place>{{0, 0}}));
}
