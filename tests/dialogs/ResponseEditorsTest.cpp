// The keystroke-response, text-response and range-response item editors: their
// designs and bindings, the enabling timers, the key list's gestures, Save and
// Cancel over the item's own settings, and items made in them taking answers in
// a test run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPalette>
#include <QStyledItemDelegate>
#include <memory>

#include "ItemEditorFixture.h"
#include "document/ItemKinds.h"
#include "document/qItem.h"
#include "framework/CheckBox.h"
#include "framework/Listbox.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "item_editors/wndKeystroke.h"
#include "item_editors/wndRange.h"
#include "item_editors/wndTextResponse.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "shell/IntegerField.h"
#include "shell/SettingsDialogRunner.h"
#include "runtime/wndQuestionnaire.h"
#include "support/ShownReport.h"
#include "support/WindowDriver.h"

using framework::DictionaryPtr;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;
using namespace itemeditortest;
using testsupport::ShownReport;

namespace {

// Colours an editor gives a field's text. Red flags a value that keeps Save off; black is normal.
// They are compared with QColor equality, so they must match the palette exactly.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Adds three helpers to ItemEditorTest: reading a field's text colour, flattening a dictionary in
// order, and running the document as a test with a scripted participant.
class ResponseEditors : public ItemEditorTest {
protected:
    // Reads the colour the field's palette uses for text. The range editor changes it to mark a
    // rejected maximum.
    static QColor TextColorOf(WindowDriver& d, const char* name) {
        return Get<framework::TextField>(d, name)->palette().color(QPalette::Text);
    }

    // Keys and values of a dictionary in order, one "key=value" each.
    static QStringList Entries(const framework::Dictionary& d) {
        // Walks the dictionary by index, so the list keeps the order the keys were stored in. For
        // example, {ItemType: Keystroke Response} gives "ItemType=Keystroke Response". The Save
        // tests rely on this order to check that settings follow control order.
        QStringList out;
        for (int i = 0; i < d.Count(); ++i) out << d.Key(i) + "=" + d.ValueAt(i);
        return out;
    }

    // Runs the section as a test, the participant's part scripted.
    void TestRun(std::function<void(wndQuestionnaire&)> participant) {
        // The script is registered before the run starts, because TestQuestionnaire opens the
        // wndQuestionnaire window itself. The cast is needed because the driver only hands out the
        // base Window.
        ScriptWindow(QStringLiteral("wndQuestionnaire"), [&](WindowDriver& d) { participant(static_cast<wndQuestionnaire&>(d.Window())); });
        // Runs section 0 of the fixture's document as a test run.
        QuestionnaireUtils::TestQuestionnaire(*doc, 0);
    }
};

// ---- designs ------------------------------------------------------------------------------------

// Where the controls lie and whether their captions show whole: the window
// layout test.
TEST_F(ResponseEditors, TheWindowsAreBuiltAsDesignedAndBindTheirControls) {
    // One expected control. A null key means the class binds it to no setting; a null design means
    // no caption or text is compared.
    struct Place {
        const char* name;
        const char* key;    // nullptr: not bound
        const char* design; // caption of a button, box or label, or the text of a field
        bool enabled = true;
    };
    // One editor: how to make it, and the class name, title and controls it must have.
    struct Design {
        std::function<framework::Window*()> make;
        const char* className;
        const char* title;
        QList<Place> places;
    };
    // In every design, chkRecordResponse is the only control expected hidden and the only check
    // box expected checked; the loop asserts both for each listed control.
    const QList<Design> designs = {
        {[] { return new wndKeystroke; }, "wndKeystroke", "Keystroke Response",
         {
             {"btnOK", nullptr, "Save"},
             {"btnDiscard", nullptr, "Cancel"},
             {"edtColumnName", "ColumnName", ""},
             {"chkRecordResponse", "RecordResponse", "RECORD"},
             {"StaticText8", nullptr, "Column Title"},
             {"lstOptions", "Options", nullptr},
             {"chkContinueAfterKeystroke", "ContinueOnKeystroke",
              "Continue (exit section) after keystroke"},
             {"StaticText1", nullptr, "Note: you can hide the continue button in Section > Timing"},
             {"btnRemove", nullptr, "-", false},
             {"btnAdd", nullptr, "+"},
         }},
        {[] { return new wndTextResponse; }, "wndTextResponse", "Text-Response Question",
         {
             {"edtColumnName", "ColumnName", ""},
             {"btnOK", nullptr, "Save"},
             {"btnDiscard", nullptr, "Cancel"},
             {"StaticText1", nullptr, "Question"},
             {"chkRecordResponse", "RecordResponse", "RECORD"},
             {"StaticText8", nullptr, "Column Title"},
             {"edtQuestion", "questiontext", ""},
             {"edtDefaultAnswer", "DefaultAnswer", ""},
             {"StaticText2", nullptr, "Default Answer"},
             {"chkMultiLine", "Multiline", "Allow multi-line response"},
             {"chkAllowNullResponse", "AllowNullResponse", "Allow null (empty or default) response"},
             {"edtResponseHeight", "ResponseFieldHeight", "80px", false},
             {"StaticText9", nullptr, "Height"},
         }},
        {[] { return new wndRange; }, "wndRange", "Range-Response Question",
         {
             {"edtColumnName", "ColumnName", ""},
             {"btnOK", nullptr, "Save"},
             {"btnDiscard", nullptr, "Cancel"},
             {"StaticText2", nullptr, "Labels"},
             {"StaticText3", nullptr, "Values"},
             {"StaticText4", nullptr, "Minimum"},
             {"StaticText5", nullptr, "Middle"},
             {"StaticText6", nullptr, "Maximum"},
             {"StaticText1", nullptr, "Question"},
             {"StaticText7", nullptr, "Responses"},
             {"chkRecordResponse", "RecordResponse", "RECORD"},
             {"StaticText8", nullptr, "Column Title"},
             {"edtQuestion", "questiontext", ""},
             {"edtLabelMin", "LabelMin", "Strongly Disagree"},
             {"edtValueMin", "ValueMin", "1"},
             {"edtLabelMid", "LabelMid", "Neither Agree nor Disagree"},
             {"edtLabelMax", "LabelMax", "Strongly Agree"},
             {"edtValueMax", "ValueMax", "9"},
         }},
    };
    for (const Design& design : designs) {
        SCOPED_TRACE(design.className);
        // The unique_ptr deletes each editor at the end of its pass, so windows do not pile up
        // between designs.
        std::unique_ptr<framework::Window> w(design.make());
        EXPECT_EQ(w->ClassName(), QString::fromLatin1(design.className));
        EXPECT_EQ(w->Title(), QString::fromLatin1(design.title));
        EXPECT_FALSE(w->isVisible());
        // Every editor must contain a control named ButtonPrimer, whatever it draws.
        EXPECT_NE(w->Find(QStringLiteral("ButtonPrimer")), nullptr);
        // Counts every bound control in the window, listed or not. A binding on a control missing
        // from the table therefore shows up as a mismatch at the final EXPECT_EQ.
        int bound = 0;
        for (framework::Control* c : w->Controls())
            if (!app->GetBinding(design.className, *c).isEmpty()) ++bound;
        int expectedBound = 0;
        for (const Place& p : design.places) {
            SCOPED_TRACE(p.name);
            framework::Control* c = w->Find(QString::fromLatin1(p.name));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Enabled(), p.enabled);
            // Every listed control is visible except chkRecordResponse, which is bound and checked
            // but never shown.
            EXPECT_EQ(c->Visible(), QByteArray(p.name) != "chkRecordResponse");
            // An unbound control must give an empty binding, so nullptr keys are compared as "".
            EXPECT_EQ(app->GetBinding(design.className, *c), QString::fromLatin1(p.key ? p.key : ""));
            if (p.key) ++expectedBound;
            if (p.design == nullptr) continue;
            const QString text = QString::fromLatin1(p.design);
            // The cast chain decides which text to compare by control type. A control that is none
            // of these four types has its design text skipped.
            if (auto* b = dynamic_cast<framework::PushButton*>(c)) EXPECT_EQ(b->Caption(), text);
            else if (auto* b = dynamic_cast<framework::CheckBox*>(c)) {
                EXPECT_EQ(b->Caption(), text);
                // Only the record box starts checked; each other check box must start unchecked.
                EXPECT_EQ(b->Value(), QByteArray(p.name) == "chkRecordResponse");
            } else if (auto* f = dynamic_cast<framework::TextField*>(c)) EXPECT_EQ(f->Text(), text);
            else if (auto* a = dynamic_cast<framework::TextArea*>(c)) EXPECT_EQ(a->Text(), text);
        }
        EXPECT_EQ(bound, expectedBound);
    }
    // The key list's columns are checked on a separate window kept on the stack. Both columns must
    // be editable in place.
    wndKeystroke keys;
    auto* list = keys.Get<framework::Listbox>(QStringLiteral("lstOptions"));
    EXPECT_EQ(list->ColumnCount(), 2);
    EXPECT_EQ(list->Heading(0), QStringLiteral("Key"));
    EXPECT_EQ(list->Heading(1), QStringLiteral("Feedback"));
    EXPECT_TRUE(list->ColumnEditable(0) && list->ColumnEditable(1));
    EXPECT_EQ(keys.Find(QStringLiteral("btnAdd"))->Widget()->focusPolicy(), Qt::NoFocus);
    wndRange range;
    // Both value fields must be IntegerField controls; the range test relies on this when it types
    // text that is filtered.
    EXPECT_NE(dynamic_cast<IntegerField*>(range.Find(QStringLiteral("edtValueMin"))), nullptr);
    EXPECT_NE(dynamic_cast<IntegerField*>(range.Find(QStringLiteral("edtValueMax"))), nullptr);
}

// ---- Save and Cancel ----------------------------------------------------------------------------

TEST_F(ResponseEditors, ANewItemSavedStoresTheDesignValuesInControlOrder) {
    // One new item: its kind, the typing done before Save, and every "key=value" entry it must
    // store, in order.
    struct Case {
        const char* kind;
        std::function<void(WindowDriver&)> fill;
        QStringList stored;
    };
    // Escapes follow from the typed text. The keystroke case's one Add gives the row Key|None
    // joined by kCell. A typed "\r" in a question is stored as "\\n", and a double quote is stored
    // as "\\q".
    const QList<Case> cases = {
        {"Keystroke Response", [](WindowDriver& d) { d.Push("btnAdd"); },
         {"ItemType=Keystroke Response", "ColumnName=Untitled 1", "WindowTitle=Keystroke Response",
          "RecordResponse=TRUE", "Options=Key" + kCell + "None", "ContinueOnKeystroke=FALSE"}},
        {"Text-Response Question", [](WindowDriver& d) { d.Type("edtQuestion", "Why?\rSay."); },
         {"ItemType=Text-Response Question", "ColumnName=Untitled 1", "WindowTitle=Text-Response Question",
          "RecordResponse=TRUE", "questiontext=Why?\\nSay.", "DefaultAnswer=", "Multiline=FALSE",
          "AllowNullResponse=FALSE", "ResponseFieldHeight=80px"}},
        {"Range-Response Question", [](WindowDriver& d) { d.Type("edtQuestion", "How \"much\"?"); },
         {"ItemType=Range-Response Question", "ColumnName=Untitled 1", "WindowTitle=Range-Response Question",
          "RecordResponse=TRUE", "questiontext=How \\qmuch\\q?", "LabelMin=Strongly Disagree", "ValueMin=1",
          "LabelMid=Neither Agree nor Disagree", "LabelMax=Strongly Agree", "ValueMax=9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The lambda runs inside the new item's editor. The item is then expected back non-null
        // once Save was pushed.
        auto item = Create(c.kind, [&](WindowDriver& d) {
            // A new item opens with the column title "Untitled 1". The expected stored entries
            // assume it was left as is.
            EXPECT_EQ(Get<framework::TextField>(d, "edtColumnName")->Text(), QStringLiteral("Untitled 1"));
            c.fill(d);
            // One tick lets the enabling rule run, so Save is on when pushed; a push before the
            // first run could be refused.
            Tick();
            d.Push("btnOK");
        });
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Entries(*item->GetSettings()), c.stored);
        EXPECT_TRUE(item->RecordResponse);
        EXPECT_EQ(item->ColumnName, QStringLiteral("Untitled 1"));
        EXPECT_TRUE(doc->Dirty);
        // Removing the item leaves the section empty for the next case, which again expects
        // "Untitled 1".
        section->TakeItem(0);
        // Reset so the next case's Dirty check reflects only its own edit.
        doc->Dirty = false;
    }
}

// Each stored item is opened three times: once per way out. Its string form must never change, and
// only Save may mark the document dirty.
TEST_F(ResponseEditors, StoredItemsSurviveSaveUnchangedAndCancelOrEscapeUntouched) {
    // Items as stored, with escapes, a list, a disabled middle label and a height
    // kept while multi-line answers are off.
    const QList<QList<std::pair<QString, QString>>> items = {
        {{"ItemType", "Keystroke Response"}, {"ColumnName", "keys"}, {"WindowTitle", "Keystroke Response"},
         {"RecordResponse", "TRUE"},
         {"Options", "a" + kCell + "left" + kRow + " " + kCell + "None" + kRow + "\\t" + kCell + "\\n" + kRow + "\\n" + kCell + ""},
         {"ContinueOnKeystroke", "TRUE"}},
        {{"ItemType", "Text-Response Question"}, {"ColumnName", "why"}, {"WindowTitle", "Text-Response Question"},
         {"RecordResponse", "TRUE"}, {"questiontext", "Why\\q?\\nTell \\\\ us."}, {"DefaultAnswer", "a\\tb"},
         {"Multiline", "FALSE"}, {"AllowNullResponse", "TRUE"}, {"ResponseFieldHeight", "4li"}},
        {{"ItemType", "Range-Response Question"}, {"ColumnName", "how"}, {"WindowTitle", "Range-Response Question"},
         {"RecordResponse", "TRUE"}, {"questiontext", "How?"}, {"LabelMin", ""}, {"ValueMin", "-3"},
         {"LabelMid", "half"}, {"LabelMax", "very"}, {"ValueMax", "10"}},
    };
    for (const auto& settings : items) {
        // The editor class is looked up from the ItemType value, the first pair of each item.
        const QString editor = ItemKinds::EditorClass(settings[0].second);
        SCOPED_TRACE(editor.toStdString());
        auto item = Stored(settings[0].second, settings.mid(1));
        // Taken once, before any edit; Cancel, Escape and Save must all leave exactly this string.
        const QString before = item->AsString();
        for (const char* leave : {"btnDiscard", "Escape", "btnOK"}) {
            SCOPED_TRACE(leave);
            doc->Dirty = false;
            ScriptWindow(editor, [&](WindowDriver& d) {
                // Every pass first changes the column title, so Cancel and Escape are shown to
                // drop a real change.
                d.Type("edtColumnName", QStringLiteral("changed"));
                Tick();
                if (QByteArray(leave) == "Escape") return d.PressEscape();
                // Before Save, the original column title (the second stored pair) is typed back.
                // Save must then reproduce the stored settings byte for byte, escapes included.
                if (QByteArray(leave) == "btnOK") d.Type("edtColumnName", settings[1].second);
                Tick();
                d.Push(QString::fromLatin1(leave));
            });
            // Edit reports true only when the window was left by Save.
            EXPECT_EQ(item->Edit(), QByteArray(leave) == "btnOK");
            EXPECT_EQ(item->AsString(), before);
            // Save marks the document dirty even though the values it wrote equal the old ones.
            EXPECT_EQ(doc->Dirty, QByteArray(leave) == "btnOK");
        }
        section->TakeItem(0);
    }
    // No message dialog may have been requested during the whole test.
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

TEST_F(ResponseEditors, TheExamplesItemsAreSavedUnchangedByteForByte) {
    // Works on a copy of the example, so saving cannot alter the installed file.
    const framework::FolderItem copy = documenttest::CopyExample(Root(), QStringLiteral("Reading Habits"));
    // The fixture's own document is closed before the copy replaces it.
    doc->Close();
    doc = std::make_unique<qDoc>(copy, ShownReport());
    QStringList edited;
    for (const auto& s : doc->Sections)
        for (const auto& item : s->Items) {
            const QString editor = ItemKinds::EditorClass(item->GetSettings()->Lookup(QStringLiteral("ItemType")));
            // Only items edited in the three response editors are opened; other kinds are passed
            // over.
            if (editor != "wndKeystroke" && editor != "wndRange" && editor != "wndTextResponse") continue;
            const QString before = item->AsString();
            // Opens, waits one tick and saves without touching anything. Each item's string must
            // come out identical.
            ScriptWindow(editor, [](WindowDriver& d) {
                Tick();
                d.Push("btnOK");
            });
            EXPECT_TRUE(item->Edit()) << editor.toStdString();
            EXPECT_EQ(item->AsString(), before);
            edited << editor;
        }
    // The example must contain at least one item of each of the three kinds, or the test covers
    // less than it claims.
    EXPECT_TRUE(edited.contains("wndKeystroke") && edited.contains("wndRange") && edited.contains("wndTextResponse"));
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

// ---- enabling -----------------------------------------------------------------------------------

TEST_F(ResponseEditors, SaveWaitsForTheFirstTickAndThenFollowsEachWindowsRule) {
    // With only a column title set, Save starts enabled from the design. It stays on at 99 ms and
    // turns off when the rule first runs at 100 ms, since there is no key or question.
    for (const char* editor : {"wndKeystroke", "wndTextResponse", "wndRange"}) {
        SCOPED_TRACE(editor);
        const DictionaryPtr settings = framework::NewDictionary();
        settings->SetValue(QStringLiteral("ColumnName"), QStringLiteral("c"));
        ScriptWindow(editor, [](WindowDriver& d) {
            EXPECT_TRUE(Enabled(d, "btnOK"));
            framework::TestClock().AdvanceMilliseconds(99);
            EXPECT_TRUE(Enabled(d, "btnOK"));
            framework::TestClock().AdvanceMilliseconds(1);
            EXPECT_FALSE(Enabled(d, "btnOK")); // no keys, or no question
            d.Push("btnDiscard");
        });
        // Cancel makes the dialog runner report false.
        EXPECT_FALSE(RunSettingsDialog(QString::fromLatin1(editor), settings, doc.get()));
    }
}

TEST_F(ResponseEditors, ReturnBeforeTheRuleHasRunStoresNothingIncomplete) {
    // Save is on in the design and the rule runs only every 100 ms: a Return at
    // once, or right after the column title was cleared, must not store the item.
    for (const char* editor :
         {"wndKeystroke", "wndTextResponse", "wndRange", "wndMultiChoice", "wndPickAllThatApply", "wndPickImage"}) {
        SCOPED_TRACE(editor);
        const DictionaryPtr settings = framework::NewDictionary();
        settings->SetValue(QStringLiteral("ColumnName"), QStringLiteral("c"));
        ScriptWindow(editor, [](WindowDriver& d) {
            // Return before the rule has run must leave the window open rather than store the
            // half-filled item.
            d.PressReturn();
            EXPECT_TRUE(d.Window().isVisible());
            d.Push("btnDiscard");
        });
        EXPECT_FALSE(RunSettingsDialog(QString::fromLatin1(editor), settings, doc.get()));
        // Still only the ColumnName entry: nothing was written into the settings.
        EXPECT_EQ(settings->Count(), 1);
    }
    // The second part runs the rule and enables Save, then empties the column title and presses
    // Return before the next tick. The window must stay open until a tick with a title again
    // allows Return to save.
    const DictionaryPtr settings = framework::NewDictionary();
    ScriptWindow(QStringLiteral("wndTextResponse"), [](WindowDriver& d) {
        d.Type("edtColumnName", QStringLiteral("mood"));
        d.Type("edtQuestion", QStringLiteral("How are you?"));
        Tick();
        EXPECT_TRUE(Enabled(d, "btnOK"));
        d.Type("edtColumnName", QString());
        d.PressReturn();
        EXPECT_TRUE(d.Window().isVisible());
        d.Type("edtColumnName", QStringLiteral("mood"));
        Tick();
        d.PressReturn();
    });
    // The second Return saved, so the runner reports true and the stored title is the one retyped.
    EXPECT_TRUE(RunSettingsDialog(QStringLiteral("wndTextResponse"), settings, doc.get()));
    EXPECT_EQ(settings->Value(QStringLiteral("ColumnName")), QStringLiteral("mood"));
}

// Each row sets a scale and names the expected states. In these rows the middle label is enabled
// when max minus min is even: 1 to 9 gives 8 and a middle point, 1 to 10 gives 9 and none. The
// maximum turns red when it does not exceed the minimum or the scale exceeds 1,000 points (0 to
// 1000 is 1,001). Save needs no red, a column and a question.
TEST_F(ResponseEditors, TheRangeEditorFollowsTheSpanOfItsScale) {
    struct Case {
        const char* min;
        const char* max;
        const char* column;
        const char* question;
        bool midEnabled, red, save;
    };
    const QList<Case> cases = {
        {"1", "9", "c", "q", true, false, true},
        {"1", "9", "", "q", true, false, false},
        {"1", "9", "c", "", true, false, false},
        {" ", "9", "c", " ", false, false, true},  // blanks count as filled; a blank number as 0
        {"1", "10", "c", "q", false, false, true},
        {"5", "5", "c", "q", true, true, false},
        {"7", "3", "c", "q", true, true, false},
        {"6", "3", "c", "q", false, true, false},
        {"-3", "3", "c", "q", true, false, true},
        {"1", "", "c", "q", false, true, false},   // emptied: the field shows 0
        {"1", "1000", "c", "q", false, false, true},
        {"0", "1000", "c", "q", true, true, false}, // 1,001 points
        {"-2147483648", "2147483647", "c", "q", false, true, false},
        {"99999999999", "9", "c", "q", true, true, false},
    };
    for (const Case& c : cases) {
        // The trace names the scale and both texts, so a failing row can be found among the
        // fourteen.
        SCOPED_TRACE(std::string(c.min) + " to " + c.max + " column '" + c.column + "' question '" + c.question + "'");
        const DictionaryPtr settings = framework::NewDictionary();
        ScriptWindow(QStringLiteral("wndRange"), [&](WindowDriver& d) {
            d.Type("edtColumnName", QString::fromLatin1(c.column)).Type("edtQuestion", QString::fromLatin1(c.question));
            // Text set by code is taken as it is; typing would filter it.
            Get<framework::TextField>(d, "edtValueMin")->SetText(QString::fromLatin1(c.min));
            // The maximum is typed, so its text passes the integer field's filtering; the empty
            // case shows 0.
            d.Type("edtValueMax", QString::fromLatin1(c.max));
            Tick();
            EXPECT_EQ(Enabled(d, "edtLabelMid"), c.midEnabled);
            EXPECT_EQ(TextColorOf(d, "edtValueMax"), c.red ? kRed : kBlack);
            // Only the maximum is ever coloured; the minimum stays black in every row.
            EXPECT_EQ(TextColorOf(d, "edtValueMin"), kBlack);
            // A help tag is set exactly when the maximum is red, and cleared otherwise.
            EXPECT_EQ(Get<framework::TextField>(d, "edtValueMax")->HelpTag().isEmpty(), !c.red);
            EXPECT_EQ(Enabled(d, "btnOK"), c.save);
            // Disabling the middle label keeps its design text.
            EXPECT_EQ(Get<framework::TextField>(d, "edtLabelMid")->Text(), QStringLiteral("Neither Agree nor Disagree"));
            d.Push("btnDiscard");
        });
        // The result is not checked, since every script leaves by Cancel.
        RunSettingsDialog(QStringLiteral("wndRange"), settings, doc.get());
    }
}

// Save needs a non-empty question and column title, where a single space counts. The height field
// is enabled exactly while multi-line answers are on.
TEST_F(ResponseEditors, TheTextResponseEditorWantsAQuestionAndAColumnAndFollowsItsMultiLineBox) {
    struct Case {
        const char* question;
        const char* column;
        bool multiline;
        bool save;
    };
    const QList<Case> cases = {
        {"", "c", false, false}, {"q", "", true, false}, {" ", " ", false, true}, {"q", "c", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.question) + "|" + c.column);
        const DictionaryPtr settings = framework::NewDictionary();
        ScriptWindow(QStringLiteral("wndTextResponse"), [&](WindowDriver& d) {
            d.Type("edtQuestion", QString::fromLatin1(c.question)).Type("edtColumnName", QString::fromLatin1(c.column));
            d.Check("chkMultiLine", c.multiline);
            Tick();
            EXPECT_EQ(Enabled(d, "btnOK"), c.save);
            EXPECT_EQ(Enabled(d, "edtResponseHeight"), c.multiline);
            d.Push("btnDiscard");
        });
        RunSettingsDialog(QStringLiteral("wndTextResponse"), settings, doc.get());
    }

    // A height typed while multi-line was on is kept and saved after switching it off.
    auto item = Create("Text-Response Question", [](WindowDriver& d) {
        d.Type("edtQuestion", "q").Check("chkMultiLine", true);
        Tick();
        d.Type("edtResponseHeight", "120px").Check("chkMultiLine", false);
        Tick();
        EXPECT_FALSE(Enabled(d, "edtResponseHeight"));
        d.Push("btnOK");
    });
    ASSERT_NE(item, nullptr);
    // The typed height is stored even though multi-line was off when saved.
    EXPECT_EQ(item->GetSettings()->Value("ResponseFieldHeight"), QStringLiteral("120px"));
    EXPECT_EQ(item->GetSettings()->Value("Multiline"), QStringLiteral("FALSE"));
    // Reopened with multi-line on, the height is enabled at the first tick.
    item->GetSettings()->SetValue(QStringLiteral("Multiline"), QStringLiteral("TRUE"));
    ScriptWindow(QStringLiteral("wndTextResponse"), [](WindowDriver& d) {
        // At opening the height is still disabled from the design; only the first tick applies the
        // stored multi-line value.
        EXPECT_FALSE(Enabled(d, "edtResponseHeight"));
        Tick();
        EXPECT_TRUE(Enabled(d, "edtResponseHeight"));
        EXPECT_EQ(Get<framework::TextField>(d, "edtResponseHeight")->Text(), QStringLiteral("120px"));
        d.Push("btnDiscard");
    });
    // The reopening ended in Cancel, so Edit reports false.
    EXPECT_FALSE(item->Edit());
}

// ---- the key list ---------------------------------------------------------------------------------

TEST_F(ResponseEditors, KeysAreAddedEditedAndRemovedAndSaveNeedsOneKeyAndAColumn) {
    auto item = Create("Keystroke Response", [](WindowDriver& d) {
        auto* list = Get<framework::Listbox>(d, "lstOptions");
        // After the first rule run, a new keystroke item without keys cannot be saved.
        Tick();
        EXPECT_FALSE(Enabled(d, "btnOK"));
        d.Push("btnAdd");
        d.Push("btnAdd");
        EXPECT_EQ(list->Row(1), QStringList({"Key", "None"}));
        // Adding rows leaves nothing selected.
        EXPECT_EQ(list->ListIndex(), -1);
        Tick();
        EXPECT_TRUE(Enabled(d, "btnOK"));
        EXPECT_FALSE(Enabled(d, "btnRemove"));
        // The action handler is called directly, past the disabled button. With no row selected it
        // must remove nothing.
        static_cast<wndKeystroke&>(d.Window()).btnRemove_Action(); // nothing selected: nothing happens
        EXPECT_EQ(list->ListCount(), 2);

        // A click selects the row and opens the cell at once.
        d.ClickCell("lstOptions", 1, 1);
        EXPECT_TRUE(list->Editing());
        EXPECT_EQ(list->ListIndex(), 1);
        // Row 0 becomes "\\n" and row 1 becomes "b". Removing row 0 next should then leave only b.
        d.EditCell("lstOptions", 0, 0, QStringLiteral("\\n"));
        d.EditCell("lstOptions", 1, 0, QStringLiteral("b"));
        // Selecting a row enables Remove only after the rule's next tick.
        d.Select("lstOptions", 0);
        Tick();
        EXPECT_TRUE(Enabled(d, "btnRemove"));
        d.Push("btnRemove");
        EXPECT_EQ(list->ListCount(), 1);
        // Removing clears the selection; Remove turns off again at the next tick.
        EXPECT_EQ(list->ListIndex(), -1);
        Tick();
        EXPECT_FALSE(Enabled(d, "btnRemove"));

        // An empty column title keeps Save off; a single space is enough to turn it on.
        d.Type("edtColumnName", QString());
        Tick();
        EXPECT_FALSE(Enabled(d, "btnOK"));
        d.Type("edtColumnName", QStringLiteral(" "));
        Tick();
        EXPECT_TRUE(Enabled(d, "btnOK"));
        d.Check("chkContinueAfterKeystroke", true);
        d.Push("btnOK");
    });
    ASSERT_NE(item, nullptr);
    // Only the b row is left, stored with its feedback as "b" kCell "None".
    EXPECT_EQ(item->GetSettings()->Value("Options"), "b" + kCell + "None");
    EXPECT_EQ(item->GetSettings()->Value("ContinueOnKeystroke"), QStringLiteral("TRUE"));
    EXPECT_EQ(item->ColumnName, QStringLiteral(" "));

    // Removing the only key turns Save off at the next tick.
    ScriptWindow(QStringLiteral("wndKeystroke"), [](WindowDriver& d) {
        d.Select("lstOptions", 0);
        Tick();
        d.Push("btnRemove");
        EXPECT_TRUE(Enabled(d, "btnOK"));
        Tick();
        EXPECT_FALSE(Enabled(d, "btnOK"));
        d.Push("btnDiscard");
    });
    EXPECT_FALSE(item->Edit());
}

// Only cells holding exactly " ", "\\t" or "\\n" are drawn by a label. Two spaces, "\\t " and
// "\\T" are drawn as typed, and the stored text never changes.
TEST_F(ResponseEditors, KeysThatTypeNoVisibleCharacterAreDrawnByTheirLabels) {
    struct Case {
        QString cell;
        QString shown;
    };
    const QList<Case> cases = {
        {" ", "[space]"},  {"\\t", "[tab]"}, {"\\n", "[return]"}, {"  ", "  "},    {"\\t ", "\\t "},
        {"t", "t"},        {"\\T", "\\T"},   {"Key", "Key"},      {"", ""},        {"\\\\", "\\\\"},
    };
    wndKeystroke w;
    auto* list = w.Get<framework::Listbox>(QStringLiteral("lstOptions"));
    // Cast to QStyledItemDelegate to call displayText, which gives the text the view draws for a
    // cell.
    auto* delegate = dynamic_cast<QStyledItemDelegate*>(list->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        // Each case adds one row with the same text in both columns, so both the key and the
        // feedback columns are checked.
        list->AddCells({c.cell, c.cell});
        const int row = list->ListCount() - 1;
        for (int column : {0, 1}) {
            const QModelIndex index = list->model()->index(row, column);
            EXPECT_EQ(delegate->displayText(index.data(), QLocale()), c.shown);
            EXPECT_EQ(list->Cell(row, column), c.cell); // the text itself stays
        }
    }
    // The window is closed explicitly before the stack object is destroyed.
    w.Close();
}

// ---- items made in the editors take answers in a run ------------------------------------------

TEST_F(ResponseEditors, ItemsMadeInTheEditorsRecordTheParticipantsAnswers) {
    // Two document settings are set before the three items are made and run.
    doc->Settings->SetValue(QStringLiteral("ForwardEnabledOnCompletion"), QStringLiteral("FALSE"));
    doc->Settings->SetValue(QStringLiteral("ShowRangeValues"), QStringLiteral("TRUE"));
    ASSERT_NE(Create("Keystroke Response",
                     [](WindowDriver& d) {
                         d.Type("edtColumnName", QStringLiteral("keys"));
                         // Each Add writes a Key|None row, and its key cell is then overwritten.
                         // The last key is the literal word Key, left as Add wrote it.
                         for (const QString& key : {QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("\\t"),
                                                    QStringLiteral("\\n"), QStringLiteral("Key")}) {
                             d.Push("btnAdd");
                             d.EditCell("lstOptions", Get<framework::Listbox>(d, "lstOptions")->ListCount() - 1, 0, key);
                         }
                         Tick();
                         d.Push("btnOK");
                     }),
              nullptr);
    ASSERT_NE(Create("Text-Response Question",
                     [](WindowDriver& d) {
                         d.Type("edtColumnName", QStringLiteral("why")).Type("edtQuestion", QStringLiteral("Why?"));
                         d.Type("edtDefaultAnswer", QStringLiteral("No reason")).Check("chkMultiLine", true);
                         Tick();
                         // The height is typed after the tick that enabled it. The run later
                         // expects 120 pixels.
                         d.Type("edtResponseHeight", QStringLiteral("120px"));
                         d.Push("btnOK");
                     }),
              nullptr);
    ASSERT_NE(Create("Range-Response Question",
                     [](WindowDriver& d) {
                         d.Type("edtColumnName", QStringLiteral("how")).Type("edtQuestion", QStringLiteral("How much?"));
                         // A scale from -3 to 3, giving the seven points checked in the run.
                         d.Type("edtValueMin", QStringLiteral("-3")).Type("edtValueMax", QStringLiteral("3"));
                         Tick();
                         d.Push("btnOK");
                     }),
              nullptr);

    TestRun([](wndQuestionnaire& w) {
        framework::TextArea* answer = nullptr;
        QStringList points;
        framework::RadioButton* zero = nullptr;
        // The run window's TempControls hold the item controls. The answer area and every range
        // point are found by type, each point by its binding, such as "how=0".
        for (framework::Control* c : w.TempControls) {
            if (auto* a = dynamic_cast<framework::TextArea*>(c)) answer = a;
            if (auto* r = dynamic_cast<framework::RadioButton*>(c)) {
                points << RuntimeHooks::GetBinding(*r);
                if (points.last() == QStringLiteral("how=0")) zero = r;
            }
        }
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->Text(), QStringLiteral("No reason"));
        // The "120px" height typed in the editor becomes a height of 120.
        EXPECT_EQ(answer->Height(), 120);
        EXPECT_EQ(points, QStringList({"how=-3", "how=-2", "how=-1", "how=0", "how=1", "how=2", "how=3"}));
        // Each key goes where a person's would: to the control with the focus.
        for (const auto& [key, text] : {std::pair{Qt::Key_A, "a"}, {Qt::Key_Space, " "}, {Qt::Key_Tab, "\t"},
                                        {Qt::Key_Return, "\r"}, {Qt::Key_K, "K"}}) {
            // Each key is sent 250,000 clock units after the last. The record below shows these as
            // 0.25 s steps, so the fourth key reads 1.000000.
            framework::TestClock().Advance(250000);
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
            // Keys go to the focused widget, or to the window when nothing has focus. The K press
            // matches no listed key, since the list holds the word Key, and adds nothing.
            QApplication::sendEvent(w.focusWidget() != nullptr ? w.focusWidget() : &w, &event);
        }
        WindowDriver d(w);
        // The answer is typed through the driver by name and control index, since item controls
        // may share a name.
        d.Type(answer->Name(), QStringLiteral("Too busy"), answer->Index());
        if (zero != nullptr) d.Check(zero->Name(), true, zero->Index());
        d.Push("btnForward");
    });
    // Three lines: the columns, the choices and the values.
    const auto [lines, columns, choices, values] = dialogtest::ReadSession(TestData());
    ASSERT_GE(lines.size(), 3) << TestData().toStdString();
    const QList<std::pair<QByteArray, QByteArray>> expected = {
        {"why", "Too busy"},
        {"how", "0"},
        {"keys", "a:0.250000; :0.500000;\\t:0.750000;\\n:1.000000;"},
    };
    for (const auto& [column, value] : expected) {
        const qsizetype at = columns.indexOf(column);
        // The column must be found past index 0: indexOf gives -1 when it is absent.
        ASSERT_GT(at, 0) << column.toStdString() << " in " << lines[0].toStdString();
        EXPECT_EQ(values.value(at), value) << column.toStdString();
    }
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

} // namespace
