/*
 * Checks how a run's window records answers in its results: keystrokes with their seconds since
 * the page was shown, radio button and check box choices, pictures bound to a radio button, text
 * fields, and keys that continue to the next page. AnswersTest opens a window on a new document in
 * SetUp and sets the page start to the test clock's reading, so a key pressed after the clock
 * advances n microseconds records n as seconds. A page start of -1 is what the tests use for a
 * page still being built, when nothing a control shows is recorded again. TypedAnswersTest and
 * ContinuingKeyTest instead build a document and drive the window inside a ScriptWindow callback
 * while the questionnaire runs. Answers are read from the results dictionary, or from the one
 * session data file a finished run writes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <memory>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/RadioButton.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/TimerControl.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/SessionFile.h"
#include "support/WindowDriver.h"

using framework::Control;
using framework::TestClock;
using framework::TestMessages;

using testsupport::ScriptWindow;
using testsupport::WindowDriver;
using runtest::kCell;
using runtest::kRow;
using runtest::Table;

namespace {

// A test run's window on a document of its own, its page shown since the clock
// read `shown`.
class AnswersTest : public runtest::RunWindowFixture {
protected:
    // The page start is taken from the clock after OpenWindow, so seconds recorded by the tests
    // count only the clock advances they make themselves.
    void SetUp() override {
        RunWindowFixture::SetUp();
        doc = std::make_unique<qDoc>();
        OpenWindow();
        window->CurrentY = 40;
        shown = TestClock().Microseconds();
        window->Run().SetPageStartForTesting(double(shown));
        window->Run().SetPauseStartForTesting(-1);
    }

    // The entry of a column; "<none>" when there is none.
    QString Entry(const QString& column) const {
        return window->Run().Results()->HasKey(column) ? window->Run().Results()->Value(column) : QStringLiteral("<none>");
    }

    // A key press delivered as Qt delivers one typed on the keyboard: to the
    // control with the focus, else to the window.
    void Press(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               bool autoRepeat = false) {
        // sendEvent delivers at once, so the results can be read on the next line.
        QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window.get();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    qint64 shown = 0;
};

// A participant's run of a document in a folder of its own.
class TypedAnswersTest : public runtest::RunWindowFixture {};

// One key press of a scripted case, timed from the page start.
struct KeyPress {
    qint64 after;  // microseconds since the page was shown
    int key;
    const char* text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool autoRepeat = false;
};

} // namespace

// ---- keystrokes ------------------------------------------------------------------

TEST_F(AnswersTest, KeysAreRecordedUnderEveryRowThatAnswersThemWithTheirSecondsToSixDecimals) {
    struct Case {
        const char* name;
        std::vector<KeyPress> presses;
        std::vector<std::pair<const char*, const char*>> entries;  // column, entry ("<none>": none)
    };
    // In the first case the key table holds "a" but not "x": "a" at 1.5 s records "a:1.500000;",
    // "x" records nothing, and Shift+A with text "A" matches "a" and records "A:2.250000;"; every
    // entry starts with "=".
    const Case cases[] = {
        {"accepted keys keep the case they were typed in; others record nothing",
         {{1500000, Qt::Key_A, "a"}, {2000000, Qt::Key_X, "x"}, {2250000, Qt::Key_A, "A", Qt::ShiftModifier}},
         {{"k", "=a:1.500000;A:2.250000;"}}},
        {"seconds carry six decimals", {{1234567, Qt::Key_B, "b"}, {1234568, Qt::Key_B, "b"}},
         {{"k", "=b:1.234567;b:1.234568;"}}},
        {"a key held down counts once",
         {{1000000, Qt::Key_A, "a"}, {1100000, Qt::Key_A, "a", Qt::NoModifier, true}},
         {{"k", "=a:1.000000;"}}},
        {"tab, return and space", {{1, Qt::Key_Tab, "\t"}, {2, Qt::Key_Return, "\r"}, {3, Qt::Key_Space, " "}},
         {{"tab", "=\t:0.000001;"}, {"ret", "=\r:0.000002;"}, {"space", "= :0.000003;"}}},
        {"one key answered by two items is recorded by each", {{500000, Qt::Key_Equal, "="}},
         {{"eq", "==:0.500000;"}, {"eq2", "==:0.500000;"}, {"k", "<none>"}}},
        {"keys without a text (a lone modifier) record nothing", {{1, Qt::Key_Shift, ""}}, {{"k", "<none>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Run().Results()->Clear();
        // Each entry's third field is the column it answers; "=" is listed twice, under "eq" and
        // "eq2", so one press records in both.
        window->Run().SetKeysForTesting({
            {"a", "", "k", false},   {"B", "", "k", false},        {"\t", "", "tab", false},
            {"\r", "", "ret", false}, {" ", "", "space", false},   {"=", "", "eq", false},
            {"=", "", "eq2", false},
        });
        // The page start is reset for each case, so its presses are timed from zero again and
        // earlier cases leave no offset.
        window->Run().SetPageStartForTesting(double(TestClock().Microseconds()));
        const qint64 start = TestClock().Microseconds();
        for (const KeyPress& p : c.presses) {
            // The clock is moved to exactly start + after, so 1234567 microseconds records as
            // 1.234567 and 1234568 as 1.234568.
            TestClock().Advance(start + p.after - TestClock().Microseconds());
            Press(p.key, QString::fromUtf8(p.text), p.modifiers, p.autoRepeat);
        }
        for (const auto& [column, entry] : c.entries) EXPECT_EQ(Entry(column), QString::fromUtf8(entry)) << column;
    }
}

TEST_F(AnswersTest, KeysAreAppendedToEarlierRecordsAsTheyWereWrittenAndIgnoredWhileAPageIsBuilt) {
    window->Run().SetKeysForTesting({{"a", "", "k", false}});
    // The records of an earlier showing of the page are kept as written.
    window->Run().Results()->SetValue("k", "=&lt;:0.100000;");
    // Two seconds after the page start set in SetUp, so the new record reads "a:2.000000;".
    TestClock().Advance(2000000);
    Press(Qt::Key_A, "a");
    EXPECT_EQ(Entry("k"), "=&lt;:0.100000;a:2.000000;");

    // A key that comes while the next page is being built counts for neither.
    window->Run().SetPageStartForTesting(-1);
    Press(Qt::Key_A, "a");
    EXPECT_FALSE(window->Event_KeyDown("a"));
    EXPECT_EQ(Entry("k"), "=&lt;:0.100000;a:2.000000;");
}

TEST_F(AnswersTest, KeysTypedIntoAFieldWithTheFocusAreSeenOnceAndStillTyped) {
    window->Show();
    window->Run().SetKeysForTesting({{"h", "", "k", false}, {"\r", "", "k", false}});
    // A single-line text response bound to column "t"; the focus is given to it so the key events
    // reach the field first.
    auto* field = dynamic_cast<framework::TextField*>(window->CreateTextResponse(100, 588, false, "t", "", ""));
    ASSERT_NE(field, nullptr);
    field->SetVisible(true);
    field->setFocus();
    ASSERT_EQ(window->focusWidget(), field);
    TestClock().Advance(1000000);
    Press(Qt::Key_H, "h");
    // The field lets Return go on to its window: it still counts once.
    Press(Qt::Key_Return, "\r");
    EXPECT_EQ(Entry("k"), "=h:1.000000;\r:1.000000;");
    EXPECT_EQ(Entry("t"), "Text=h");
    EXPECT_EQ(field->Text(), "h");
}

// ---- radio buttons, check boxes, pictures ----------------------------------------------

TEST_F(AnswersTest, ChoicesAndTicksRecordTheLastChoiceAndTheBoxesState) {
    Control* group = window->CreateGroupBox(100, 588, 99);
    // The three radio buttons share column "q1", so each choice replaces the entry; its value
    // follows " =", even "1+1=2" with its own "=".
    framework::RadioButton* two = window->CreateRadioButton(group, "Two", 133, 400, "q1", "2", false, true);
    framework::RadioButton* three = window->CreateRadioButton(group, "Three", 133, 400, "q1", "3", false, true);
    framework::RadioButton* sum = window->CreateRadioButton(group, "Sum", 133, 400, "q1", "1+1=2", false, true);
    framework::CheckBox* b = window->CreateCheckBox(group, "B", 133, 400, "p_b");
    framework::CheckBox* c = window->CreateCheckBox(group, "C", 133, 400, "p_c");
    auto* unbound = window->NewRunMember(window->Find("aRadio", 0));
    ASSERT_TRUE(two && three && sum && b && c && unbound);

    two->SetValue(true);
    EXPECT_EQ(Entry("q1"), " =2");
    three->SetValue(true);
    EXPECT_EQ(Entry("q1"), " =3");
    // A value holding "=" is recorded whole.
    sum->SetValue(true);
    EXPECT_EQ(Entry("q1"), " =1+1=2");

    // A check box records " =1" or " =0" after each change; "p_c" was never changed and has no
    // entry.
    b->SetValue(true);
    EXPECT_EQ(Entry("p_b"), " =1");
    b->SetValue(false);
    EXPECT_EQ(Entry("p_b"), " =0");
    EXPECT_EQ(Entry("p_c"), "<none>");

    const int entries = window->Run().Results()->Count();
    // A radio button without a binding changes nothing: the count of entries taken before stays
    // the same.
    dynamic_cast<framework::RadioButton*>(unbound)->SetValue(true);
    EXPECT_EQ(window->Run().Results()->Count(), entries);
}

TEST_F(AnswersTest, APickImagePictureChoosesTheRadioButtonBelowItAndAPlainPictureIgnoresClicks) {
    Control* group = window->CreateGroupBox(100, 588, 99);
    framework::RadioButton* cat = window->CreateRadioButton(group, "", 133, 100, "pic", "cat", false, true);
    framework::RadioButton* dog = window->CreateRadioButton(group, "", 233, 100, "pic", "dog", false, true);
    auto* catPicture = dynamic_cast<framework::Canvas*>(window->NewRunMember(window->Find("aCanvas", 0)));
    auto* plain = dynamic_cast<framework::Canvas*>(window->NewRunMember(window->Find("aCanvas", 0)));
    ASSERT_TRUE(cat && dog && catPicture && plain);
    window->TempControls.append(catPicture);
    window->TempControls.append(plain);
    // The binding names column "pic" and value "CAT", and the click chooses the button whose value
    // is "cat", so the value matches whatever its case.
    RuntimeHooks::SetBinding(*catPicture, "radio=pic=CAT");

    dog->SetValue(true);
    EXPECT_TRUE(window->aCanvas_MouseDown(catPicture, 5, 5));
    window->aCanvas_MouseUp(catPicture, 5, 5);
    EXPECT_TRUE(cat->Value());
    EXPECT_FALSE(dog->Value());
    EXPECT_EQ(Entry("pic"), " =cat");

    dog->SetValue(true);
    // A picture without a binding does not take the mouse down, and the radio choice made before
    // stays recorded.
    EXPECT_FALSE(window->aCanvas_MouseDown(plain, 5, 5));
    window->aCanvas_MouseUp(plain, 5, 5);
    EXPECT_EQ(Entry("pic"), " =dog");
}

// ---- text responses ---------------------------------------------------------------------

TEST_F(AnswersTest, ATextResponseHoldsTheFieldsWholeCurrentText) {
    auto* line = dynamic_cast<framework::TextField*>(window->CreateTextResponse(100, 588, false, "t", "", ""));
    auto* area = dynamic_cast<framework::TextArea*>(window->CreateTextResponse(100, 588, true, "m", "", ""));
    ASSERT_TRUE(line && area);
    struct Step {
        const char* text;
        const char* entry;
    };
    // Each step replaces the field's text, and the entry is "Text=" plus the whole text, with "="
    // kept as typed.
    for (const Step& s : {Step{"h", "Text=h"}, Step{"hi", "Text=hi"}, Step{"a=b", "Text=a=b"}, Step{"", "Text="}}) {
        line->SetText(s.text);
        EXPECT_EQ(Entry("t"), s.entry);
    }
    // CR, a backslash sequence and an entity are stored unchanged in the area's entry.
    area->SetText("one\rtwo \\n &amp;");
    EXPECT_EQ(Entry("m"), "Text=one\rtwo \\n &amp;");
}

TEST_F(AnswersTest, StoreEditFieldRecordsNothingForAnUnboundFieldAndReportsAnyOtherControl) {
    auto* unbound = dynamic_cast<framework::TextField*>(window->NewRunMember(window->Find("aTextResponse", 0)));
    ASSERT_NE(unbound, nullptr);
    unbound->SetText("typed");
    // A field with no binding records nothing and shows no message.
    window->StoreEditField(unbound);
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
    const int entries = window->Run().Results()->Count();

    Control* label = window->NewRunMember(window->Find("aLabel", 0));
    RuntimeHooks::SetBinding(*label, "t");
    // A label, even with a binding, and a null control each raise one "Exception" request naming
    // StoreEditField, and record nothing.
    for (Control* wrong : {label, static_cast<Control*>(nullptr)}) {
        TestMessages().ClearRecorded();
        window->StoreEditField(wrong);
        ASSERT_EQ(TestMessages().Requests().size(), 1);
        EXPECT_EQ(TestMessages().Requests()[0].heading, "Exception");
        EXPECT_EQ(TestMessages().Requests()[0].message, "wndQuestionnaire.StoreEditField.");
    }
    EXPECT_EQ(window->Run().Results()->Count(), entries);
}

namespace {

// The values of the one session data file in folder, by column.
QHash<QString, QString> RecordedIn(const framework::FolderItem& folder) {
    // A finished run must leave exactly one data file; otherwise the test fails and an empty hash
    // makes every later lookup empty.
    const QList<framework::FolderItem> files = folder.Children();
    if (files.size() != 1) {
        ADD_FAILURE() << files.size() << " data files in " << folder.Path().toStdString();
        return {};
    }
    QFile file(files[0].Path());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return testsupport::SessionValues(file.readAll());
}

// The centre of a control, in its window.
QPoint CentreInWindow(const framework::Control& control) {
    const QWidget* w = control.Widget();
    // QTest::mouseClick on the window handle takes window coordinates, so the centre is mapped
    // from the control's widget up to its window.
    return w->mapTo(w->window(), w->rect().center());
}

} // namespace

TEST_F(TypedAnswersTest, WhatIsTypedWithoutAClickIsRecordedOnEveryPage) {
    // Three pages, each with a field to type into: the first alone; the second
    // below a choice, with a second field; the third beside a key to press.
    doc = runtest::RunDocument(3);
    doc->Settings->SetValue("ForwardEnabledOnCompletion", "FALSE");
    runtest::AddItem(*doc, 0, "Text-Response Question", "name", {{"questiontext", "Your name?"}});
    runtest::AddItem(*doc, 1, "Multiple-Choice Question", "lived",
                     {{"questiontext", "Born there?"}, {"Options", Table({{"Yes", "1"}, {"No", "2"}})}});
    runtest::AddItem(*doc, 1, "Text-Response Question", "city", {{"questiontext", "Your town?"}});
    runtest::AddItem(*doc, 1, "Text-Response Question", "street", {{"questiontext", "Your street?"}});
    runtest::AddItem(*doc, 2, "Keystroke Response", "k", {{"Options", Table({{"y", "yes"}})}});
    runtest::AddItem(*doc, 2, "Text-Response Question", "why",
                     {{"questiontext", "Why?"}, {"Multiline", "TRUE"}});

    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        auto& w = static_cast<wndQuestionnaire&>(d.Window());
        // The page is painted, and read for two seconds while the clocks tick.
        const auto read = [&] {
            QCoreApplication::processEvents();
            TestClock().Advance(2000000);
        };
        // Keys as the keyboard sends them, to the window, which hands each to
        // the control with the focus: a little under a fifth of a second apart.
        const auto type = [&](const char* text) {
            for (const char* c = text; *c != 0; ++c) {
                QTest::keyClick(w.windowHandle(), *c);
                // Each key moves the clock 180000 microseconds, so "yes" on the third page spans
                // 2.0 to 2.36 seconds after the page is painted.
                TestClock().Advance(180000);
            }
        };
        read();
        type("ada");
        d.Push("btnForward");
        ASSERT_EQ(w.Run().CurrentSection(), 1);
        read();
        type("oslo");
        // Then the choice, with the mouse.
        for (Control* c : w.TempControls)
            if (auto* radio = dynamic_cast<framework::RadioButton*>(c); radio != nullptr && radio->Index() >= 0 &&
                                                                         RuntimeHooks::GetBinding(*radio) == "lived=1")
                QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, CentreInWindow(*radio));
        d.Push("btnForward");
        ASSERT_EQ(w.Run().CurrentSection(), 2);
        read();
        type("yes");
        d.Push("btnForward");
        // Forward on the last page ends the run and hides the window.
        EXPECT_FALSE(w.isVisible());
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    EXPECT_TRUE(TestMessages().Requests().isEmpty());

    // The data file holds the bare values, without the "Text=" or " =" in front, as the
    // expectations show.
    const QHash<QString, QString> recorded = RecordedIn(doc->location.Child("Data"));
    EXPECT_EQ(recorded.value("name"), "ada");
    EXPECT_EQ(recorded.value("city"), "oslo");
    EXPECT_EQ(recorded.value("lived"), "1");
    // "street" was never typed into and has no entry in the file.
    EXPECT_FALSE(recorded.contains("street"));
    EXPECT_EQ(recorded.value("why"), "yes");
    // The key answering the page's Keystroke Response item is recorded there
    // as it is on a page without a field, and typed into the field as well.
    EXPECT_EQ(recorded.value("k"), "y:2.000000;");
}

// ---- answers shown again ------------------------------------------------------------------

TEST_F(AnswersTest, AnswersShownAgainWhileAPageIsBuiltAreNotRecordedAgain) {
    // Answers from an earlier showing, stored before the page is built with a page start of -1.
    window->Run().Results()->SetValue("q", " =Yes");
    window->Run().Results()->SetValue("p_b", " =1");
    window->Run().Results()->SetValue("t", "Text=a=b \\t");
    window->Run().SetPageStartForTesting(-1);
    Control* group = window->CreateGroupBox(100, 588, 99);
    framework::RadioButton* yes = window->CreateRadioButton(group, "Yes", 133, 400, "q", "yes", false, true);
    framework::CheckBox* b = window->CreateCheckBox(group, "B", 133, 400, "p_b");
    auto* field = dynamic_cast<framework::TextField*>(window->CreateTextResponse(100, 588, false, "t", "a=b \\t", ""));
    ASSERT_TRUE(yes && b && field);
    // The controls show the stored answers, while "q" keeps " =Yes" although the button's value is
    // "yes": nothing is written again during the build.
    EXPECT_TRUE(yes->Value());
    EXPECT_TRUE(b->Value());
    EXPECT_EQ(Entry("q"), " =Yes");
    EXPECT_EQ(Entry("p_b"), " =1");
    EXPECT_EQ(Entry("t"), "Text=a=b \\t");
    // A field whose item allows an empty answer is recorded at build, as shown.
    window->StoreEditField(field);
    EXPECT_EQ(Entry("t"), "Text=a=b \\t");

    // Once the page stands, the participant's changes are recorded.
    window->Run().SetPageStartForTesting(double(TestClock().Microseconds()));
    b->SetValue(false);
    EXPECT_EQ(Entry("p_b"), " =0");
}

// ---- keys that continue ---------------------------------------------------------------------

namespace {


// A run of two sections: the first has a text field and a key "a" that
// continues, the second a key "a" that does not.
class ContinuingKeyTest : public runtest::RunWindowFixture {
protected:
    // pause goes to the first section's PauseBeforeSubmit; an empty string leaves no pause, and
    // "2" starts one when the key continues.
    void MakeDoc(const QString& pause) {
        doc = std::make_unique<qDoc>();
        doc->TakeAllSections();
        for (int i = 0; i < 2; ++i) doc->InsertSection(i, std::make_shared<qSection>(doc.get()));
        doc->Settings->SetValue("ForwardEnabledOnCompletion", "FALSE");
        doc->Sections[0]->GetSettings()->SetValue("PauseBeforeSubmit", pause);
        AddItem(0, "Text-Response Question", "t", {});
        // Options hold one row, "a" and "apple" split by kCell; ContinueOnKeystroke makes "a" move
        // the run on.
        AddItem(0, "Keystroke Response", "k", {{"Options", "a" + kCell + "apple"}, {"ContinueOnKeystroke", "TRUE"}});
        AddItem(1, "Keystroke Response", "k2", {{"Options", "a" + kCell + "apple"}});
    }
    void AddItem(int section, const QString& kind, const QString& column, runtest::Settings settings) {
        runtest::AddItem(*doc, section, kind, column, settings);
    }
};

// Routes a key as Press in AnswersTest does: to the control with the focus, else to the window.
void Press(wndQuestionnaire& w, int key, const QString& text) {
    QWidget* target = w.focusWidget() != nullptr ? w.focusWidget() : &w;
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(ContinuingKeyTest, AContinuingKeyIsRecordedOnItsOwnPageThenMovesTheRunOnOnce) {
    struct Case {
        const char* name;
        const char* pause;
        bool pageChanging;
        qint32 sectionAfter;
        bool pauseStarted;
    };
    // The first case moves to section 1; a pause keeps the run on section 0 and sets
    // TimeUserPressedContinue to the press time; a page already changing only records.
    const Case cases[] = {
        {"typed into the field with the focus, it leaves the page", "", false, 1, false},
        {"with a pause before continuing, it starts the pause", "2", false, 0, true},
        {"while the page is already changing, it only records", "", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDoc(c.pause);
        testsupport::ScriptWindow("wndQuestionnaire", [&](testsupport::WindowDriver& d) {
            auto& w = static_cast<wndQuestionnaire&>(d.Window());
            // Both timers are turned off, so only the key press can move the run on.
            w.EventTimer->SetMode(framework::TimerMode::Off);
            w.ButtonPrimer->SetMode(framework::TimerMode::Off);
            framework::TextField* field = nullptr;
            for (Control* control : w.TempControls)
                if (auto* f = dynamic_cast<framework::TextField*>(control)) field = f;
            ASSERT_NE(field, nullptr);
            field->setFocus();
            ASSERT_EQ(w.focusWidget(), field);
            // The page-changing flag is set for the press alone and cleared before the checks.
            w.Run().SetPageChangingForTesting(c.pageChanging);
            TestClock().Advance(1000000);
            const double pressed = double(TestClock().Microseconds());
            Press(w, Qt::Key_A, "a");
            w.Run().SetPageChangingForTesting(false);
            EXPECT_EQ(w.Run().CurrentSection(), c.sectionAfter);
            EXPECT_EQ(w.Run().TimeUserPressedContinue(), c.pauseStarted ? pressed : -1);
            // Recorded against the page it was pressed on only.
            EXPECT_EQ(w.Run().Results()->Lookup("k"), "=a:1.000000;");
            EXPECT_FALSE(w.Run().Results()->HasKey("k2"));
            if (c.sectionAfter == 1) {
                // On the new page the clock restarts from its page start: a press 0.5 s later
                // records "=a:0.500000;" under "k2".
                TestClock().Advance(500000);
                Press(w, Qt::Key_A, "a");
                EXPECT_EQ(w.Run().Results()->Lookup("k2"), "=a:0.500000;");
            }
            // Done ends the run so the test can go on to the next case.
            w.Run().Done();
        });
        QuestionnaireUtils::TestQuestionnaire(*doc, -1);
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
    }
}
