/*
 * Tests of IntegerField, a text field that filters keys so that only integer input gets through.
 * Each key press is sent straight to the field. A rejected key leaves the text as it was and calls
 * Beep on the test system seam, and the fixture counts those calls from the seam's log.
 * Event_KeyDown returns true when it swallows a key, and a KeyDown handler that returns true lets
 * a key in unfiltered. The remaining tests cover an emptied field turning into a selected "0", and
 * Add, Increment and Decrement stepping the leading number.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "framework/PushButton.h"
#include "framework/SystemSeam.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "shell/IntegerField.h"
#include "support/TestSupport.h"

namespace {

using framework::TestSystem;

// The seam's call log builds up across a test, so each case clears it before counting beeps.
class IntegerFieldTest : public testsupport::SeamTest {
protected:
    int Beeps() const { return int(TestSystem().Calls().count(QStringLiteral("Beep"))); }
};

// Only a key press is sent, with no release. For printable keys the field reads the text argument;
// for keys such as the arrows that argument is empty.
void Type(QWidget& field, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&field, &press);
}

struct KeyCase {
    const char* name;
    QString text;
    int selStart;
    int selLength;
    int key;
    QString typed;
    QString expected;
    bool beeps;
};

TEST_F(IntegerFieldTest, TypedKeysAreFilteredAsTheyArrive) {
    // A minus is kept only at the start of a number that has no minus yet, or when it replaces a
    // selection. Anywhere else it is dropped without a beep, unlike a letter or a point. Delete
    // (text 127) is filtered and beeps, while backspace still edits.
    const KeyCase cases[] = {
        {"digit at the end", "12", 2, 0, Qt::Key_7, "7", "127", false},
        {"digit replacing a selection", "12", 0, 2, Qt::Key_5, "5", "5", false},
        {"letter", "12", 2, 0, Qt::Key_A, "a", "12", true},
        {"point", "12", 2, 0, Qt::Key_Period, ".", "12", true},
        {"plus", "12", 2, 0, Qt::Key_Plus, "+", "12", true},
        {"space", "12", 2, 0, Qt::Key_Space, " ", "12", true},
        {"minus at the start", "12", 0, 0, Qt::Key_Minus, "-", "-12", false},
        {"minus inside", "12", 1, 0, Qt::Key_Minus, "-", "12", false},
        {"minus at the end", "12", 2, 0, Qt::Key_Minus, "-", "12", false},
        {"second minus at the start", "-12", 0, 0, Qt::Key_Minus, "-", "-12", false},
        {"minus over the whole negative number", "-12", 0, 3, Qt::Key_Minus, "-", "-", false},
        {"minus over a leading minus", "-12", 0, 1, Qt::Key_Minus, "-", "-12", false},
        {"backspace", "12", 2, 0, Qt::Key_Backspace, "\b", "1", false},
        {"left arrow", "12", 2, 0, Qt::Key_Left, "", "12", false},
        {"return", "12", 2, 0, Qt::Key_Return, "\r", "12", false},
        {"delete", "12", 0, 0, Qt::Key_Delete, "\x7f", "12", true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSystem().ClearCalls();
        // A fresh field with no parent for each case, so no text or selection carries over from
        // the case before.
        IntegerField field(nullptr);
        field.SetText(c.text);
        field.SetSelStart(c.selStart);
        field.SetSelLength(c.selLength);
        Type(field, c.key, c.typed);
        EXPECT_EQ(field.Text(), c.expected);
        EXPECT_EQ(Beeps(), c.beeps ? 1 : 0);
    }
}

TEST_F(IntegerFieldTest, TheFilterPassesOnlyTheEditingKeysAmongTheControlCodes) {
    IntegerField field(nullptr);
    for (int code = 1; code < 32; ++code) {
        TestSystem().ClearCalls();
        // Of the codes 1 to 31, only 8, 9, 13 and 28 to 31 pass. For these Event_KeyDown returns
        // false and there is no beep; every other code is swallowed with one beep.
        const bool utility = code == 8 || code == 9 || code == 13 || (code >= 28 && code <= 31);
        EXPECT_EQ(field.Event_KeyDown(QString(QChar(code))), !utility) << code;
        EXPECT_EQ(Beeps(), utility ? 0 : 1) << code;
    }
    EXPECT_TRUE(field.Event_KeyDown(QString(QChar(127))));
    // When called directly, Event_KeyDown treats 27 as filtered. The window test below shows that
    // a real Escape press still reaches the Cancel button without a beep.
    EXPECT_TRUE(field.Event_KeyDown(QString(QChar(27))));
}

TEST_F(IntegerFieldTest, AHandlerAnsweringTrueLetsAKeyInUnfiltered) {
    IntegerField field(nullptr);
    field.SetText("12");
    field.SetSelStart(2);
    QStringList seen;
    // The handler sees every key before the filter does. "x" answers true and is inserted; "y"
    // answers false, so the filter rejects it as a letter, which accounts for the single beep.
    field.KeyDown = [&seen](const QString& key) {
        seen.append(key);
        return key == "x";
    };
    Type(field, Qt::Key_X, "x");
    Type(field, Qt::Key_Y, "y");
    EXPECT_EQ(field.Text(), "12x");
    EXPECT_EQ(seen, (QStringList{"x", "y"}));
    EXPECT_EQ(Beeps(), 1);
}

TEST_F(IntegerFieldTest, AnEmptiedFieldShowsASelectedZero) {
    IntegerField field(nullptr);
    int changes = 0;
    field.TextChange = [&changes] { ++changes; };
    field.SetText("5");
    // SetText itself may raise TextChange, so the counter starts from zero only after it, and
    // counts only what the backspace causes.
    changes = 0;
    field.SetSelStart(1);
    Type(field, Qt::Key_Backspace, "\b");
    EXPECT_EQ(field.Text(), "0");
    EXPECT_EQ(field.SelStart(), 0);
    // The whole "0" is selected, so the next digit replaces it rather than making "04".
    EXPECT_EQ(field.SelLength(), 1);
    EXPECT_GE(changes, 1);
    // The next digit replaces the zero.
    Type(field, Qt::Key_4, "4");
    EXPECT_EQ(field.Text(), "4");

    field.SetText(QString());
    EXPECT_EQ(field.Text(), "0");
}

TEST_F(IntegerFieldTest, SteppingAddsToTheLeadingNumberAndSelectsTheResult) {
    struct Case {
        QString text;
        int amount;
        QString expected;
    };
    // Add reads only the leading integer: "12abc" gives 12, and "abc" or a lone "-" gives 0.
    // "2147483647" plus 1 shows "2147483648", so the sum does not wrap at 32 bits. The whole
    // result is left selected.
    const Case cases[] = {
        {"9", 1, "10"}, {"0", -1, "-1"}, {"-", 1, "1"}, {"abc", 1, "1"}, {"-5", 1, "-4"},
        {"12abc", -2, "10"}, {"2147483647", 1, "2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        IntegerField field(nullptr);
        field.SetText(c.text);
        field.Add(c.amount);
        EXPECT_EQ(field.Text(), c.expected);
        EXPECT_EQ(field.SelStart(), 0);
        EXPECT_EQ(field.SelLength(), c.expected.size());
    }
    IntegerField field(nullptr);
    field.SetText("3");
    field.Increment();
    field.Increment();
    field.Decrement();
    // 3 + 1 + 1 − 1 = 4.
    EXPECT_EQ(field.Text(), "4");
}

TEST_F(IntegerFieldTest, CommandKeysAndEscapeAreNotFiltered) {
    framework::WindowDesign design;
    design.title = "Numbers";
    design.controls = {framework::Field("edtValue", {10, 10, 80, 22}, "12")
                           .Make([](QWidget* parent) { return new IntegerField(parent); }),
                       framework::Button("btnCancel", {10, 40, 80, 22}, "Cancel").Cancel()};
    framework::Window window("wndNumbers", design);
    auto* field = window.Get<IntegerField>("edtValue");
    bool cancelled = false;
    window.Get<framework::PushButton>("btnCancel")->Action = [&cancelled] { cancelled = true; };
    window.show();

    field->SelectAll();
    // Code 3 alone would be filtered with a beep (see the control-code test). With Control held it
    // is treated as a command key and passes without one.
    Type(*field, Qt::Key_C, "\x03", Qt::ControlModifier);
    EXPECT_EQ(Beeps(), 0);
    Type(*field, Qt::Key_Escape, "\x1b");
    EXPECT_EQ(Beeps(), 0);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(field->Text(), "12");
}

} // namespace
