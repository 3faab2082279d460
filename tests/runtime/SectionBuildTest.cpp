/*
 * Checks how the questionnaire window builds one section's page. It covers control order and
 * per-item control ranges, positions, heading visibility, timed events, the keystroke list,
 * buttons, progress text, background, answers shown again, iterations, and a run refused at start.
 * The fixture makes a document of empty sections and opens a run window. It then puts skip=yes
 * into the results, so any item carrying kSkippable's condition is left out. Build picks the run's
 * start section and then builds the page for one iteration.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "document/MediaUtils.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/Rectangle.h"
#include "framework/TestSeams.h"
#include "framework/TextField.h"
#include "framework/VirtualClock.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/ShownReport.h"
#include "support/WindowDriver.h"

using framework::Control;

using runtest::kCell;
using runtest::kRow;
using runtest::Table;
using testsupport::ShownReport;

namespace {

// An item that the answer "skip" = "yes" leaves out.
const std::pair<QString, QString> kSkippable{"Conditions", Table({{"skip", "=", "yes"}})};

// A test run's window (ControlWidth 588, page 600 high) on a document of the
// given number of empty sections, the results holding skip=yes.
class SectionBuildTest : public runtest::RunWindowFixture {
protected:
    void TearDown() override {
        // The window is dropped before the document it was built from is closed.
        window.reset();
        if (doc) doc->Close();
        RunWindowFixture::TearDown();
    }

    void MakeDoc(int sections, runtest::Settings settings = {}) {
        doc = runtest::SectionsDocument(sections);
        // Settings go in before the window is opened.
        for (const auto& [key, value] : settings) doc->Settings->SetValue(key, value);
        OpenWindow();
        // Results hold "shown=stored" pairs, as the answer tests below show. Here the shown part
        // is empty and the stored part is yes.
        window->Run().Results()->SetValue("skip", "=yes");
    }
    qSection& Section(int i) { return *doc->Sections[i]; }
    qItem& AddItem(int section, const QString& kind, std::initializer_list<std::pair<QString, QString>> settings) {
        qSection& s = Section(section);
        auto item = std::make_shared<qItem>(&s);
        item->ItemType = kind;
        // Column names follow the count of items already in the section. The first item added is
        // c0 and the third is c2, and later expectations rely on these names.
        item->ColumnName = QStringLiteral("c%1").arg(s.Items.size());
        for (const auto& [key, value] : settings) item->GetSettings()->SetValue(key, value);
        s.InsertItem(s.Items.size(), item);
        return *item;
    }
    void Build(int section, int iteration = 0) {
        // The start section must be set first, since BuildSection takes only the iteration.
        window->Run().StartAt(section);
        window->BuildSection(iteration);
    }
    // The window's controls from position first up to last - 1, as array names.
    QStringList Range(int first, int last) const {
        QStringList names;
        for (int c = first; c < last; ++c) names << window->ControlAt(c)->Name();
        return names;
    }
    // The timed events with tabs shown as "|".
    QStringList Events() const {
        QStringList out;
        // Tabs separate the fields of each event: time, action, item position.
        for (const QString& e : window->Run().TimedEvents()) out << QString(e).replace('\t', '|');
        return out;
    }
};

} // namespace

// ---- the page: heading, items, ranges ------------------------------------------------

TEST_F(SectionBuildTest, ItemsStandOneBelowTheOtherAfterTheHeadingEachWithItsControlRange) {
    MakeDoc(1, {{"ShowSection", "TRUE"}, {"FontSize", "14"}});
    Set(0, {{"SectionName", "Welcome"}});
    AddItem(0, "Text", {{"format", "plain"}, {"text", "First"}, {"width", "50%"}});
    qItem& skipped = AddItem(0, "Text", {{"text", "Left out"}, {"width", "250px"}});
    skipped.GetSettings()->SetValue(kSkippable.first, kSkippable.second);
    AddItem(0, "Text", {{"format", "plain"}, {"text", "Third"}});  // keeps the width of the first
    AddItem(0, "Keystroke Response", {{"Options", Table({{"a"}})}});
    AddItem(0, "Multiple-Choice Question", {{"Options", Table({{"Yes", "1"}, {"No", "2"}})}});
    Build(0);
    ASSERT_TRUE(TakeMessages().isEmpty());

    // The heading opens the first item's range; the left-out item's is empty.
    const QList<qint32> ranges = window->ItemRangeStarts;
    // There is one start per item plus a closing start equal to the control count, so 5 items give
    // 6.
    ASSERT_EQ(ranges.size(), 6);
    EXPECT_EQ(window->ControlAt(ranges[0]), window->SectionHeading);
    EXPECT_EQ(Range(ranges[0], ranges[1]), (QStringList{"aLabel", "aLabel"}));
    // The left-out item makes no controls, so its range is empty.
    EXPECT_EQ(ranges[2], ranges[1]);
    EXPECT_EQ(Range(ranges[2], ranges[3]), QStringList{"aLabel"});
    // The keystroke item also makes no controls.
    EXPECT_EQ(ranges[4], ranges[3]);
    // In the order made: a button before its caption label.
    EXPECT_EQ(Range(ranges[4], ranges[5]), (QStringList{"aCanvas", "aRadio", "aLabel", "aRadio", "aLabel"}));
    EXPECT_EQ(ranges[5], window->ControlCount());

    // The page starts 20 down: the heading, 19 below it the first item, then
    // each included item 13 below the one before.
    const framework::Label* heading = window->SectionHeading;
    EXPECT_EQ(heading->Text(), "Welcome");
    // The heading spans the full ControlWidth, 588, at x 100.
    EXPECT_EQ(heading->Bounds(), QRect(100, 20, 588, heading->Height()));
    EXPECT_TRUE(heading->font().bold());
    EXPECT_TRUE(heading->alignment() & Qt::AlignHCenter);
    const Control* first = window->ControlAt(ranges[0] + 1);
    const Control* third = window->ControlAt(ranges[2]);
    const Control* frame = window->ControlAt(ranges[4]);
    // A width of "50%" of 588 gives 294.
    EXPECT_EQ(first->Bounds(), QRect(100, 20 + heading->Height() + 19, 294, first->Height()));
    EXPECT_EQ(third->Bounds(), QRect(100, first->Top() + first->Height() + 13, 294, third->Height()));
    // The keystroke item takes only its gap.
    EXPECT_EQ(frame->Top(), third->Top() + third->Height() + 13 + 13);
    // CurrentY is counted from the page start, hence the 20 taken off. It ends one 13 gap past the
    // choice item.
    EXPECT_EQ(window->CurrentY, frame->Top() - 20 + 66 + 13);
    for (const Control* c : window->TempControls) EXPECT_TRUE(c->Visible()) << c->Name().toStdString();
    EXPECT_TRUE(window->HeaderBG->Visible());
}

TEST_F(SectionBuildTest, TheHeadingGoesWithTheFirstItemAndOnlyWhenHeadingsAreShown) {
    struct Case {
        const char* showSection;
        const char* firstItemState;
        int items;
        bool headingVisible;
    };
    // "true" in lower case still makes a heading, because the comparison is on upper case. A
    // heading is made but hidden when the first item starts hidden or when there is no item. An
    // empty setting makes no heading at all.
    const Case cases[] = {
        {"TRUE", "", 1, true}, {"true", "Initially Hidden", 1, false}, {"TRUE", "", 0, false}, {"", "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.showSection) + "/" + c.firstItemState + "/" + std::to_string(c.items));
        MakeDoc(1, {{"ShowSection", c.showSection}});
        if (c.items > 0) AddItem(0, "Text", {{"text", "x"}, {"TimingInitialState", c.firstItemState}});
        Build(0);
        const bool made = QString(c.showSection).toUpper() == "TRUE";
        ASSERT_EQ(window->SectionHeading != nullptr, made);
        if (made) EXPECT_EQ(window->SectionHeading->Visible(), c.headingVisible);
        // There is still one start per item plus the closing one, even with no heading.
        EXPECT_EQ(window->ItemRangeStarts.size(), c.items + 1);
        // The window is dropped so that the next case's MakeDoc opens a fresh one.
        window.reset();
    }
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// ---- timed events and keys ----------------------------------------------------------------

TEST_F(SectionBuildTest, TheTimedEventsListTheSectionsOwnThenEachIncludedItemsRows) {
    MakeDoc(1);
    Set(0, {{"AdvanceAfterTimeLimit", "TRUE"}, {"TimeLimitSeconds", "30"}, {"PauseBeforeSubmit", "1.5"}});
    AddItem(0, "Text", {{"text", "a"}});
    qItem& skipped = AddItem(0, "Text", {{"TimingEvents", Table({{"Show", "1"}})}});
    skipped.GetSettings()->SetValue(kSkippable.first, kSkippable.second);
    AddItem(0, "Text", {{"text", "c"}, {"TimingEvents", Table({{"Show", "2"}, {"Hide", "p0.5"}})}});
    AddItem(0, "Unknown Kind", {{"TimingEvents", Table({{"Hide", "4"}})}});
    Build(0);
    // The section's own events come first, with item -1. A "p" marks a pause. The left-out item
    // adds no rows, but later items keep their positions, 2 and 3. An item of an unknown kind
    // still adds its rows.
    const QStringList expected{"30|Continue|-1", "p1.5|Next|-1", "2|Show|2", "p0.5|Hide|2", "4|Hide|3"};
    EXPECT_EQ(Events(), expected);
    // Built again, the list starts afresh.
    Build(0);
    EXPECT_EQ(Events(), expected);

    struct Case {
        const char* advance;
        const char* limit;
        const char* pause;
        QStringList events;
    };
    // Continue needs the advance flag in any case of "true", and is listed even with an empty
    // limit. A pause is listed only when its text reads as a number above zero, and the text is
    // copied as written, leading space and all.
    const Case cases[] = {
        {"", "30", "0", {}},
        {"true", "", "", {"|Continue|-1"}},
        {"FALSE", "5", "abc", {}},
        {"", "", "2.5", {"p2.5|Next|-1"}},
        {"", "", ".5", {"p.5|Next|-1"}},
        {"", "", " 3", {"p 3|Next|-1"}},
        {"", "", "-1", {}},
    };
    for (const Case& c : cases) {
        MakeDoc(1);
        Set(0, {{"AdvanceAfterTimeLimit", c.advance}, {"TimeLimitSeconds", c.limit}, {"PauseBeforeSubmit", c.pause}});
        Build(0);
        EXPECT_EQ(Events(), c.events) << c.advance << "/" << c.limit << "/" << c.pause;
    }
}

TEST_F(SectionBuildTest, TheKeystrokeListHoldsTheRowsOfEveryIncludedKeystrokeItemInOrder) {
    MakeDoc(1, {{"ShowSection", ""}});
    // The continue flag applies to every row of this item.
    AddItem(0, "Keystroke Response", {{"Options", Table({{"a", "A"}, {"b", "B"}})}, {"ContinueOnKeystroke", "TRUE"}});
    qItem& skipped = AddItem(0, "Keystroke Response", {{"Options", Table({{"s"}})}});
    skipped.GetSettings()->SetValue(kSkippable.first, kSkippable.second);
    AddItem(0, "Keystroke Response", {{"Options", Table({{"a", "again"}})}});
    Build(0);
    QStringList keys;
    for (const KeystrokeResponse& k : window->Run().KeystrokeResponseList())
        keys << k.key + "|" + k.feedback + "|" + k.columnTitle + (k.autoContinue ? "|continue" : "");
    // Each row carries its item's column name. The left-out c1 adds nothing, and a repeated key is
    // kept.
    EXPECT_EQ(keys, (QStringList{"a|A|c0|continue", "b|B|c0|continue", "a|again|c2"}));
    // Keystroke items make no page controls.
    EXPECT_TRUE(window->TempControls.isEmpty());
}

// ---- the clock, buttons, progress, background ---------------------------------------------

TEST_F(SectionBuildTest, ThePageCountsFromTheMomentItIsCompleteAndEndsAnyPause) {
    MakeDoc(1);
    // The virtual clock is moved 5 seconds ahead, given in microseconds, so that the start time
    // differs from zero.
    framework::TestClock().Advance(5'000'000);
    window->Run().SetPauseStartForTesting(12);
    Build(0);
    // The start time is the clock's reading after the build, and the continue time is reset to -1.
    EXPECT_EQ(window->Run().TimeSectionStarted(), double(framework::Clock::Get().Microseconds()));
    EXPECT_EQ(window->Run().TimeUserPressedContinue(), -1);
    EXPECT_EQ(window->Run().CurrentIteration(), 0);
    EXPECT_EQ(window->Run().MySection(), doc->Sections[0]);
}

TEST_F(SectionBuildTest, TheBackButtonNeedsAnEarlierSectionAndPermissionTheForwardButtonCanBeHidden) {
    struct Case {
        const char* name;
        int section;
        const char* backEnabled;
        bool skipFirst;
        const char* hideContinue;
        bool back;
        bool forward;
    };
    // Back shows only past section 0, with BackButtonEnabled in either case, and with an earlier
    // section that is not left out. In the fourth case section 0 is skipped, so section 1 has no
    // earlier page.
    const Case cases[] = {
        {"first section", 0, "TRUE", false, "", false, true},
        {"second section", 1, "TRUE", false, "", true, true},
        {"back not enabled", 1, "", false, "", false, true},
        {"first admitted", 1, "TRUE", true, "", false, true},
        {"forward hidden", 2, "true", false, "TRUE", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDoc(3, {{"BackButtonEnabled", c.backEnabled}});
        if (c.skipFirst) Set(0, {kSkippable});
        Set(c.section, {{"HideContinueButton", c.hideContinue}});
        Build(c.section);
        EXPECT_EQ(window->btnBack->Visible(), c.back);
        EXPECT_EQ(window->btnForward->Visible(), c.forward);
    }
}

TEST_F(SectionBuildTest, ProgressAndBackgroundFollowTheSectionBuilt) {
    MakeDoc(3, {{"ShowProgress", "TRUE"}});
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(
        MediaUtils::MediaFolder(doc.get(), MediaUtils::kImages, ShownReport()).Child("bg.png").Path(), "PNG"));
    Set(1, {{"BackgroundPicture", "bg.png"}});
    Build(1);
    // Progress shows the section's position counted from 1, over the section count.
    EXPECT_EQ(window->txtProgress->Text(), "2/3");
    ASSERT_FALSE(window->bgPicture.IsNil());
    EXPECT_EQ(window->bgPicture.Width(), 40);
    Build(2);
    EXPECT_EQ(window->txtProgress->Text(), "3/3");
    // A section with no picture clears the one shown before.
    EXPECT_TRUE(window->bgPicture.IsNil());
}

// ---- answers and iterations ---------------------------------------------------------------

TEST_F(SectionBuildTest, APageBuiltAgainShowsTheAnswersGivenBefore) {
    MakeDoc(1);
    AddItem(0, "Multiple-Choice Question", {{"Options", Table({{"Red", "r"}, {"Blue", "b"}})}});
    AddItem(0, "Pick All That Apply Question", {{"Options", Table({{"", "x", "X"}, {"", "y", "Y"}})}});
    AddItem(0, "Text-Response Question", {{"DefaultAnswer", "default"}});
    AddItem(0, "Range-Response Question", {{"ValueMin", "1"}, {"ValueMax", "3"}});
    Build(0);
    window->Run().Results()->SetValue("c0", "Blue=b");
    window->Run().Results()->SetValue("c1_y", "Y=1");
    // Only the first '=' splits shown from stored text, so the field gets everything after
    // "Text=".
    window->Run().Results()->SetValue("c2", "Text=typed \\q=\"");
    window->Run().Results()->SetValue("c3", "=3");
    // The second build reads these stored answers back. The text answer replaces the item's
    // default.
    Build(0);
    ASSERT_TRUE(TakeMessages().isEmpty());
    QStringList chosen;
    for (const Control* c : window->TempControls) {
        if (auto* radio = dynamic_cast<const framework::RadioButton*>(c); radio && radio->Value())
            chosen << RuntimeHooks::GetBinding(*radio);
        if (auto* box = dynamic_cast<const framework::CheckBox*>(c); box && box->Value())
            chosen << RuntimeHooks::GetBinding(*box);
        if (auto* field = dynamic_cast<const framework::TextField*>(c)) chosen << field->Text();
    }
    // The choice radio is bound as column=value and the box as column_value. The range item's
    // chosen control is bound c3=3.
    EXPECT_EQ(chosen, (QStringList{"c0=b", "c1_y", "typed \\q=\"", "c3=3"}));
}

TEST_F(SectionBuildTest, AnIterationShowsItsRowAndRecordsUnderItsOwnColumns) {
    MakeDoc(1, {{"ShowSection", ""}});
    Set(0, {{"Iterate", "TRUE"},
                     {"IterationOrder", "In Reverse Order"},
                     {"NumberOfIterations", "2"},
                     {"IterationOrderColumn", "order"},
                     {"IterationData", Table({{"Word"}, {"apple"}, {"pear"}})}});
    AddItem(0, "Multiple-Choice Question", {{"questiontext", "Do you like <row.Word>?"}, {"Options", Table({{"Yes", "1"}})}});
    Build(0, 0);
    ASSERT_TRUE(TakeMessages().isEmpty());
    // Reverse order over the two rows records row positions 1,0, so iteration 0 shows row 1,
    // "pear".
    EXPECT_EQ(window->Run().Results()->Value("order"), "=1,0");
    QStringList shown;
    for (const Control* c : window->TempControls) {
        if (auto* label = dynamic_cast<const framework::Label*>(c)) shown << label->Text();
        if (c->Name() == "aRadio") shown << RuntimeHooks::GetBinding(*c);
    }
    // Inside an iteration the column name gets "_" and the row's position, giving c0_1.
    EXPECT_EQ(shown, (QStringList{"Do you like pear?", "Yes", "c0_1=1"}));
    EXPECT_EQ(window->Run().CurrentIteration(), 0);

    // An iteration without a row ends the build before the page on screen goes.
    const QList<Control*> before = window->TempControls;
    // Only two iterations exist, so iteration 2 has no row.
    Build(0, 2);
    EXPECT_EQ(TakeMessages(), QStringList{"Exception | wndQuestionnaire.BuildSection."});
    // The old controls stay, and the section's start time is left at -1.
    EXPECT_EQ(window->TempControls, before);
    EXPECT_EQ(window->Run().TimeSectionStarted(), -1);
}

// ---- the run refuses what a section cannot serve ----------------------------------------------

TEST_F(SectionBuildTest, ARunWhoseSectionCannotServeItsIterationsDoesNotStart) {
    struct Case {
        const char* order;
        const char* count;
        int testSection;  // -1: the whole questionnaire
        bool starts;
    };
    // In-order and reverse runs of 3 over 2 rows refuse to start, and so does random without
    // replacement. With replacement, 5 iterations are allowed. A test of section 0 alone never
    // reaches section 1's setting.
    const Case cases[] = {
        {"In Order", "3", -1, false},
        {"In Reverse Order", "3", -1, false},
        {"Random without Replacement", "3", 1, false},
        {"In Order", "2", -1, true},
        {"Random with Replacement", "5", -1, true},
        // A single-section test runs only its own section.
        {"In Order", "3", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " " + c.count + " in " + std::to_string(c.testSection));
        MakeDoc(2);
        // The window is dropped because TestQuestionnaire opens its own.
        window.reset();
        Set(1, {{"Iterate", "TRUE"},
                         {"IterationOrder", c.order},
                         {"NumberOfIterations", c.count},
                         {"IterationData", Table({{"Word"}, {"apple"}, {"pear"}})}});
        bool shown = false;
        // If the run's window opens, the script records that and presses exit so the run ends.
        testsupport::ScriptWindow("wndQuestionnaire", [&](testsupport::WindowDriver& d) {
            shown = true;
            d.Push("btnExit");
        });
        // Messages from setting up are cleared, so only the run's own messages are checked.
        TakeMessages();
        QuestionnaireUtils::TestQuestionnaire(*doc, c.testSection);
        EXPECT_EQ(shown, c.starts);
        const QStringList messages = TakeMessages();
        if (c.starts) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        } else {
            ASSERT_EQ(messages.size(), 1);
            // The one message names the failing second section by its quoted title. No test data
            // folder is left behind.
            EXPECT_TRUE(messages[0].contains("\"Section 2\"")) << messages[0].toStdString();
            EXPECT_FALSE(doc->location.Child("Test Data").Exists());
        }
        // Modal state is cleared between cases.
        framework::TestModal().Clear();
    }
}
