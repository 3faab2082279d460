/*
 * Checks how the run window places, scrolls, shows, wires up and removes the controls of one
 * section. The fixture gives each test a run on a one-section document. Add and AddOnGroup make
 * controls the way the builders do: each new member comes from an array's design template, gets
 * its bounds in window coordinates and is recorded in TempControls. The tests then call
 * VerticallyCentreControls, ShowItem, RemoveControls or the menu handlers directly. They read the
 * results back from the controls, the scroll bar, ItemRangeStarts and the recorded messages. SetUp
 * must run before any Add, because members need a window whose run has already started.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/HTMLViewer.h"
#include "framework/Label.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/MoviePlayer.h"
#include "framework/RadioButton.h"
#include "framework/Rectangle.h"
#include "framework/ScrollBar.h"
#include "framework/TestSeams.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"

using framework::TestMessages;

namespace {

// A run window in test mode with a one-section document attached, and helpers
// that make and record section controls as the builders do.
class PlacementTest : public runtest::RunWindowFixture {
protected:
    // Each test starts on section 0 with no items. Sections are added to a fresh document first,
    // and only then is the window opened and the run started.
    void SetUp() override {
        RunWindowFixture::SetUp();
        doc = std::make_unique<qDoc>();
        doc->TakeAllSections();
        doc->InsertSection(0, std::make_shared<qSection>(doc.get()));
        OpenWindow();
        window->Run().StartAt(0);
    }

    // A new member of the array, placed in window coordinates and recorded.
    template <class T = framework::Control>
    T* Add(const QString& array, const QRect& place) {
        // The new member is made from the array's index-0 template. AddRectControl puts it in
        // TempControls, the list that centering, ShowItem and RemoveControls walk. dynamic_cast
        // gives null when the member is not a T.
        framework::Control* member = window->NewRunMember(window->Find(array, 0));
        member->SetBounds(place);
        window->AddRectControl(member);
        return dynamic_cast<T*>(member);
    }

    // A choice on a question's group canvas, made as the builders make it: on the
    // canvas, its bounds given in window coordinates, then recorded.
    template <class T>
    T* AddOnGroup(const QString& array, framework::Control* group, const QRect& place) {
        auto* member = dynamic_cast<T*>(window->NewRunMember(window->Find(array, 0)));
        // The choice is put on the canvas before SetBounds, as the builders do. The bounds still
        // count in window coordinates.
        member->Widget()->setParent(group->Widget());
        member->SetBounds(place);
        window->AddRectControl(member);
        return member;
    }

    // The tops are listed in TempControls order, so two snapshots can be compared index by index.
    std::vector<int> Tops() const {
        std::vector<int> tops;
        for (framework::Control* c : window->TempControls) tops.push_back(c->Top());
        return tops;
    }
};

} // namespace

// ---- placing the column ---------------------------------------------------------

TEST_F(PlacementTest, TheColumnStartsTwentyPixelsDownAndScrollsWhenTallerThanTheWindow) {
    struct Case {
        const char* name;
        std::vector<QRect> controls;
        int windowHeight;
        // This is the same shift for every control: where the first control's top lands (20) minus
        // where it started.
        int moved; // how far every control moves
        int maximum, page, line; // page and line only when the scroll bar shows
        bool scrolls;
    };
    // The cases set the rule. The column's top goes to 20. The maximum is the column bottom + 20 −
    // the window height, when that is positive. The page step is the window height − 40, and the
    // line step is the page step / 3, truncated. In "overflows" the column 0..1280 moves to
    // 20..1300, so the maximum is 1300 + 20 − 1024 = 296, the page step 984 and the line step 328.
    // In the third case the page step is 728 and the line step 242, with the .67 dropped.
    const Case cases[] = {
        {"fits", {{100, 0, 300, 100}, {100, 400, 300, 100}}, 768, 20, 0, 0, 0, false},
        {"overflows", {{100, 0, 300, 80}, {100, 80, 300, 1200}}, 1024, 20, 296, 984, 328, true},
        {"a third's fraction is dropped", {{100, 50, 300, 1000}}, 768, -30, 272, 728, 242, true},
        {"ends exactly at the margin", {{100, 30, 300, 728}}, 768, -10, 0, 0, 0, false},
        {"one pixel more scrolls", {{100, 30, 300, 729}}, 768, -10, 1, 728, 242, true},
        {"no controls", {}, 768, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->RemoveControls();
        for (const QRect& place : c.controls) Add("aLabel", place);
        // A leftover scroll of 5, in both the bar and LastScrollValue, shows that centering resets
        // both to 0.
        window->FormScroller->SetValue(5);
        window->LastScrollValue = 5;
        window->VerticallyCentreControls(c.windowHeight);
        for (size_t i = 0; i < c.controls.size(); ++i)
            EXPECT_EQ(window->TempControls[qsizetype(i)]->Top(), c.controls[i].top() + c.moved);
        EXPECT_EQ(window->LastScrollValue, 0);
        EXPECT_EQ(window->FormScroller->Value(), 0);
        EXPECT_EQ(window->FormScroller->Maximum(), c.maximum);
        EXPECT_EQ(window->FormScroller->Visible(), c.scrolls);
        EXPECT_EQ(window->FormScroller->Enabled(), c.scrolls);
        // The page and line steps are checked only when the bar shows.
        if (c.scrolls) {
            EXPECT_EQ(window->FormScroller->PageStep(), c.page);
            EXPECT_EQ(window->FormScroller->LineStep(), c.line);
        }
    }
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

// After the 20-pixel shift, the heading sits at 20..40, the choice at 80 and the column ends at
// 1300, which gives a maximum of 296 in a 1024-pixel window.
TEST_F(PlacementTest, ScrollingMovesTheWholeColumnAndTheHeaderBandFollowsTheHeading) {
    auto* heading = Add<framework::Label>("aLabel", {100, 0, 300, 20});
    window->SectionHeading = heading;
    auto* group = Add("aCanvas", {100, 40, 300, 60});
    auto* choice = AddOnGroup<framework::RadioButton>("aRadio", group, {110, 60, 20, 20});
    Add("aTickMark", {116, 84, 4, 8});
    Add("aLabel", {100, 120, 300, 1160}); // the column ends at 1280
    window->VerticallyCentreControls(1024);
    ASSERT_EQ(window->FormScroller->Maximum(), 296);
    EXPECT_EQ(choice->Top(), 80);
    // The band is 48 pixels tall at scroll 0 and 8 at scroll 40, so it loses one pixel for each
    // pixel scrolled.
    EXPECT_EQ(window->HeaderBG->Height(), 48);

    window->FormScroller->SetValue(296);
    // At full scroll the column's bottom is 1300 − 296 = 1004, which leaves the same 20-pixel
    // margin above the window's edge.
    EXPECT_EQ(window->TempControls.last()->Bounds().bottom() + 1, 1004);
    EXPECT_EQ(window->LastScrollValue, 296);
    EXPECT_FALSE(window->HeaderBG->Visible()); // the heading has left the window

    window->FormScroller->SetValue(100);
    const std::vector<int> at100 = Tops();
    window->FormScroller->SetValue(40);
    const std::vector<int> at40 = Tops();
    // Every control moves by the difference between the two scroll values, 100 − 40 = 60.
    for (size_t i = 0; i < at40.size(); ++i) EXPECT_EQ(at40[i], at100[i] + 60) << i;
    // At scroll 40 the choice is at 80 − 40 = 40. Moving it with its canvas as well would shift it
    // by the scroll twice.
    EXPECT_EQ(choice->Top(), 40); // moved once, not also with its canvas
    EXPECT_TRUE(window->HeaderBG->Visible());
    EXPECT_EQ(window->HeaderBG->Height(), 8);
}

TEST_F(PlacementTest, TheWheelOverThePageScrollsItAsOverTheScrollBar) {
    // A test run's window, whose page lies on a content area below the menu bar,
    // and a participant's full-screen one, whose page is the window itself.
    for (const bool testMode : {true, false}) {
        SCOPED_TRACE(testMode ? "test run" : "full screen");
        // Each pass makes a new window in that mode and attaches the fixture's document again.
        // RunSize for that mode gives the height used for centering.
        window = std::make_unique<wndQuestionnaire>(testMode);
        window->AttachDoc(doc.get());
        window->Run().StartAt(0);
        const int height = wndQuestionnaire::RunSize(testMode).height();
        auto* top = Add<framework::Label>("aLabel", {100, 0, 300, 20});
        auto* middle = Add<framework::Label>("aLabel", {100, 300, 300, 20});
        // A label three window heights tall makes sure the column overflows and the scroll bar
        // appears.
        Add("aLabel", {100, 320, 300, 3 * height});
        for (framework::Control* c : window->TempControls) c->SetVisible(true);
        window->VerticallyCentreControls(height);
        ASSERT_TRUE(window->FormScroller->Visible());

        // The wheel turned as a person turns it, over a text of the page, which
        // does not scroll: the event goes up to the page.
        const auto turn = [&](framework::Label* over, int angle) {
            const QPointF at(over->Width() / 2.0, over->Height() / 2.0);
            QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // Qt treats a spontaneous event as input from the windowing system, so the wheel
            // reaches the page the way a real turn would.
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            QApplication::instance()->notify(over, &wheel);
        };
        // A negative vertical angle turns the wheel toward the reader, which scrolls the page
        // down.
        turn(middle, -120);
        const int scrolled = window->FormScroller->Value();
        EXPECT_GT(scrolled, 0);
        EXPECT_EQ(window->LastScrollValue, scrolled);
        // The top label starts at 20 after centering, so the wheel alone accounts for its new top.
        EXPECT_EQ(top->Top(), 20 - scrolled);
        EXPECT_EQ(middle->Top(), 320 - scrolled);
        // Turned back, over the text that moved beneath the pointer.
        turn(top, 120);
        EXPECT_EQ(window->FormScroller->Value(), 0);
        EXPECT_EQ(middle->Top(), 320);
        // The pass's controls are removed before the next pass replaces the window.
        window->RemoveControls();
    }
}

// ---- showing items ----------------------------------------------------------------

TEST_F(PlacementTest, ItemsAreShownAndHiddenByTheirRangesTheHeadingWithTheFirst) {
    // Three items: the first hidden at the start, the second left out by its
    // conditions (an empty range), the third with two controls.
    for (int i = 0; i < 3; ++i) window->Run().MySection()->InsertItem(i, std::make_shared<qItem>(window->Run().MySection().get()));
    // The first item starts hidden. InitializeControls must apply this to its whole range, heading
    // included.
    window->Run().MySection()->Items[0]->GetSettings()->SetValue("TimingInitialState", "initially hidden");
    window->RemoveControls();
    auto* heading = Add("aLabel", {100, 0, 300, 20});
    auto* first = Add("aLabel", {100, 30, 300, 20});
    // After RemoveControls, ItemRangeStarts is {d}. These appends make it {d, d+2, d+2, d+4}. Item
    // i covers the controls from starts[i] up to starts[i+1]. So item 0 owns the heading and the
    // first text, item 1 owns nothing, and item 2 owns the canvas and its text.
    window->ItemRangeStarts.append(window->ControlCount());
    window->ItemRangeStarts.append(window->ControlCount());
    auto* third = Add("aCanvas", {100, 60, 300, 40});
    auto* thirdText = Add("aLabel", {100, 110, 300, 20});
    window->ItemRangeStarts.append(window->ControlCount());

    window->InitializeControls();
    EXPECT_FALSE(heading->Visible());
    EXPECT_FALSE(first->Visible());
    EXPECT_TRUE(third->Visible());
    EXPECT_TRUE(thirdText->Visible());

    const auto visibility = [&] {
        return std::vector<bool>{heading->Visible(), first->Visible(), third->Visible(), thirdText->Visible()};
    };
    struct Step {
        int item;
        bool visible;
        std::vector<bool> after;
    };
    const Step steps[] = {
        {1, true, {false, false, true, true}}, // the left-out item changes nothing
        {0, true, {true, true, true, true}},
        {2, false, {true, true, false, false}},
        {0, false, {false, false, false, false}},
    };
    for (const Step& s : steps) {
        window->ShowItem(s.item, s.visible);
        EXPECT_EQ(visibility(), s.after) << "item " << s.item;
    }
    // Item 3 has no end entry in ItemRangeStarts, so showing it throws instead of changing any
    // control.
    EXPECT_THROW(window->ShowItem(3, true), framework::OutOfBoundsException);
}

// ---- removing the section's controls -------------------------------------------------

TEST_F(PlacementTest, RemovingTheControlsLeavesOnlyTheTemplatesAndClearsEveryBinding) {
    const QStringList arrays = {"aLabel", "aCanvas", "aMovie", "aRadio", "aMovieWithControls", "aTextResponse",
                                "aTextResponseMultiline", "aTickMark", "aCheckBox", "aHTMLview"};
    // This is the count before this test adds anything. The first removal already leaves
    // ItemRangeStarts holding only that count.
    const int designCount = window->ControlCount();
    window->RemoveControls();
    ASSERT_EQ(window->ItemRangeStarts, QList<qint32>{designCount});

    // Two sections' worth, so that a second removal meets controls made anew.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* group = Add<framework::Canvas>("aCanvas", {100, 40, 300, 60});
        QImage backdrop(10, 10, QImage::Format_RGB32);
        backdrop.fill(Qt::red);
        group->SetBackdrop(backdrop);
        auto* radio = AddOnGroup<framework::RadioButton>("aRadio", group, {110, 60, 20, 20});
        auto* box = AddOnGroup<framework::CheckBox>("aCheckBox", group, {110, 80, 20, 20});
        RuntimeHooks::SetBinding(*radio, "q1");
        RuntimeHooks::SetBinding(*box, "q2_1");
        for (const QString& array : arrays) Add(array, {100, 200, 100, 20});
        // A null entry in TempControls makes RemoveControls report "nil control!" once. The checks
        // below show it still removes every other control.
        window->TempControls.insert(2, nullptr);
        window->ItemRangeStarts.append(window->ControlCount());
        // The movie lists and the timed event must be cleared together with the controls.
        window->MoviesRequired.append(window->aMovie);
        window->MoviesThatContinue.append(window->aMovie);
        window->Run().AddTimedEventForTesting("1" + QString(QChar(4)) + "Show" + QChar(4) + "0");
        // Clearing the recorded messages leaves only the one raised by this removal.
        TestMessages().ClearRecorded();

        window->RemoveControls();

        ASSERT_EQ(TestMessages().Requests().size(), 1);
        EXPECT_EQ(TestMessages().Requests()[0].heading, "RemoveControls failed.");
        EXPECT_EQ(TestMessages().Requests()[0].message, "wndQuestionnaire.RemoveControls: nil control!");
        EXPECT_TRUE(window->TempControls.isEmpty());
        EXPECT_TRUE(window->MoviesRequired.isEmpty());
        EXPECT_TRUE(window->MoviesThatContinue.isEmpty());
        EXPECT_TRUE(window->Run().TimedEvents().isEmpty());
        // The count is back to the design count, and each array keeps only its index-0 template.
        EXPECT_EQ(window->ControlCount(), designCount);
        EXPECT_EQ(window->ItemRangeStarts, QList<qint32>{designCount});
        for (const QString& array : arrays) {
            const QList<framework::Control*> members = window->Members(array);
            ASSERT_EQ(members.size(), 1) << array.toStdString();
            EXPECT_EQ(members[0]->Index(), 0);
        }
        // A later member with a removed one's index starts without a binding.
        auto* again = window->NewRunMember(window->Find("aRadio", 0));
        EXPECT_EQ(RuntimeHooks::GetBinding(*again), "");
        window->RemoveControl(again);
    }
}

TEST_F(PlacementTest, AMovieLosesItsMovieAndACanvasItsBackdropBeforeItsBindingIsCleared) {
    auto* movie = Add<framework::MoviePlayer>("aMovie", {100, 0, 100, 100});
    movie->SetMovieFile(doc->location.Child("clip.mp4"));
    auto* canvas = Add<framework::Canvas>("aCanvas", {100, 100, 100, 100});
    canvas->SetBackdrop(QImage(4, 4, QImage::Format_RGB32));
    // The keys are worked out while both controls still exist, so the store's callback can match
    // them.
    const QString movieKey = RuntimeHooks::BindingKey(RuntimeHooks::kBindingSection, *movie);
    const QString canvasKey = RuntimeHooks::BindingKey(RuntimeHooks::kBindingSection, *canvas);
    QStringList cleared;
    // The reader returns nothing. The writer checks, at the moment each binding is cleared, that
    // its movie or backdrop is already gone.
    RuntimeHooks::SetBindingStore([](const QString&) { return QString(); },
                                  [&](const QString& key, const QString& value) {
                                      EXPECT_EQ(value, "");
                                      if (key == movieKey) EXPECT_TRUE(movie->MovieFile().IsNil());
                                      if (key == canvasKey) EXPECT_TRUE(canvas->Backdrop().isNull());
                                      cleared << key;
                                  });
    window->RemoveControls();
    // The canvas, made second, has its binding cleared before the movie's.
    EXPECT_EQ(cleared, (QStringList{canvasKey, movieKey}));
}

// ---- the choices of a question ---------------------------------------------------------

TEST_F(PlacementTest, RadioButtonsOfTwoQuestionsDoNotClearEachOther) {
    auto* q1 = Add("aCanvas", {100, 20, 300, 60});
    auto* q1a = AddOnGroup<framework::RadioButton>("aRadio", q1, {110, 30, 20, 20});
    auto* q1b = AddOnGroup<framework::RadioButton>("aRadio", q1, {110, 55, 20, 20});
    auto* q2 = Add("aCanvas", {100, 100, 300, 60});
    auto* q2a = AddOnGroup<framework::RadioButton>("aRadio", q2, {110, 110, 20, 20});
    auto* q2b = AddOnGroup<framework::RadioButton>("aRadio", q2, {110, 135, 20, 20});
    // Lifted onto the page where they stood.
    for (framework::RadioButton* r : {q1a, q1b, q2a, q2b}) EXPECT_EQ(r->parentWidget(), window->Page());
    // Lifted onto the page, the choice keeps the bounds it was given in window coordinates.
    EXPECT_EQ(q2b->Bounds(), QRect(110, 135, 20, 20));

    std::vector<framework::RadioButton*> chosen;
    // The template's action is cleared, so only the members' own actions record clicks.
    window->aRadio->Action = nullptr;
    for (framework::RadioButton* r : {q1a, q1b, q2a, q2b}) r->Action = [&chosen, r] { chosen.push_back(r); };
    struct Click {
        framework::RadioButton* radio;
        std::vector<bool> after; // q1a, q1b, q2a, q2b
    };
    // Each click clears only the other choice of its own question. The last click turns q2b off,
    // while q1b stays on.
    const Click clicks[] = {
        {q1a, {true, false, false, false}},
        {q2b, {true, false, false, true}},
        {q1b, {false, true, false, true}},
        {q2a, {false, true, true, false}},
    };
    for (const Click& c : clicks) {
        c.radio->click();
        EXPECT_EQ((std::vector<bool>{q1a->Value(), q1b->Value(), q2a->Value(), q2b->Value()}), c.after);
    }
    // Each click runs its own radio's action exactly once, in the order of the clicks.
    EXPECT_EQ(chosen, (std::vector<framework::RadioButton*>{q1a, q2b, q1b, q2a}));
    window->RemoveControls();
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

// ---- the Edit menu on an HTML text ------------------------------------------------------

TEST_F(PlacementTest, TheEditMenuReachesTheFocusedHTMLViewerElseTheLastMade) {
    framework::MenuBar menus;
    // The window's menu bindings come from this shared bar. It is reset at the end because the bar
    // lives on this test's stack.
    framework::MenuBar::SetShared(&menus);
    auto* first = Add<framework::HTMLViewer>("aHTMLview", {100, 20, 300, 100});
    auto* last = Add<framework::HTMLViewer>("aHTMLview", {100, 140, 300, 100});
    for (framework::HTMLViewer* v : {first, last}) {
        v->LoadHTML("<p>Some words</p>", doc->location);
        v->SetVisible(true);
    }
    framework::MenuBindings& bindings = menus.Dispatcher().Window(window.get());
    for (const char* name : {"EditClear", "EditCopy", "EditCut", "EditPaste", "EditSelectAll"})
        EXPECT_TRUE(bindings.Binds(name)) << name;
    // The handler is called with −1 and returns whether it handled the command.
    const auto selectAll = [&] { return (*bindings.Handler("EditSelectAll"))(-1); };

    // No viewer has focus, so Select All goes to the viewer made last.
    EXPECT_TRUE(selectAll());
    EXPECT_FALSE(first->textCursor().hasSelection());
    EXPECT_TRUE(last->textCursor().hasSelection());

    window->Show();
    QApplication::setActiveWindow(window.get());
    first->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), first);
    // Once the first viewer has focus, the same command selects its text instead.
    EXPECT_TRUE(selectAll());
    EXPECT_TRUE(first->textCursor().hasSelection());
    // With no viewer on the page the command goes on to the application.
    window->RemoveControls();
    EXPECT_FALSE(selectAll());
    window->Close();
    framework::MenuBar::SetShared(nullptr);
}
