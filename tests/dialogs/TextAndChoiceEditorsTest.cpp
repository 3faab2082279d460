// The item editors of text messages, multiple-choice and pick-all-that-apply
// questions, and what the editors share: their designs, the enabling rules on the
// virtual clock, the option lists' gestures, Save and Cancel, and the items they
// make as a test run shows them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <memory>

#include "ItemEditorFixture.h"
#include "document/ItemKinds.h"
#include "document/qItem.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/TimerControl.h"
#include "framework/Window.h"
#include "framework/WindowFactory.h"
#include "item_editors/ItemEditorWindow.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/WindowDriver.h"

using framework::DictionaryPtr;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;
using namespace itemeditortest;

namespace {

// The program with a document of one section in a folder of its own.
class TextAndChoiceEditors : public ItemEditorTest {
protected:
    // The base fixture runs first, then the document gets a folder with an Images folder inside
    // it, and one setting is changed. Dirty is cleared only after that change, so a later true
    // comes from what a test does in an editor, as the text-item test checks after Save.
    void SetUp() override {
        ItemEditorTest::SetUp();
        // mkpath creates every missing level of the path in one call.
        QDir(Root().Path()).mkpath(QStringLiteral("Survey/Images"));
        doc->Settings->SetValue(QStringLiteral("ForwardEnabledOnCompletion"), QStringLiteral("FALSE"));
        // Without this reset, the settings change above would leave every document dirty before
        // any editor opens.
        doc->Dirty = false;
    }

    // A test run of the section; script answers on the run window, then the run ends.
    void Run(std::function<void(wndQuestionnaire&)> script) {
        // The lambda captures script by reference, so it is only valid while Run is on the stack;
        // TestQuestionnaire below is what shows the window and runs it.
        ScriptWindow(QStringLiteral("wndQuestionnaire"), [&](WindowDriver& d) {
            auto& w = static_cast<wndQuestionnaire&>(d.Window());
            // Both run-window timers are off, so the controls the script reads and sets change
            // only by what the script does.
            w.EventTimer->SetMode(framework::TimerMode::Off);
            w.ButtonPrimer->SetMode(framework::TimerMode::Off);
            script(w);
            // A fresh driver on the same window pushes forward once the script is done, which ends
            // the run and lets TestQuestionnaire return.
            WindowDriver(w).Push(QStringLiteral("btnForward"));
        });
        // Runs the document from its section at index 0, the one section the fixture makes.
        QuestionnaireUtils::TestQuestionnaire(*doc, 0);
    }

    // Reads each row of lstOptions as its list of cell strings, so that the gesture tests can
    // compare whole tables in one check.
    static QList<QStringList> Rows(WindowDriver& d) { return dialogtest::Rows(Get<framework::Listbox>(d, "lstOptions")); }
};

} // namespace

// ---- designs -----------------------------------------------------------------------

// Where the controls lie and whether their captions show whole: the window
// layout test.
TEST_F(TextAndChoiceEditors, EachWindowIsBuiltAsDesigned) {
    // A control that each design must hold, with its caption; a null caption checks only that the
    // control is there.
    struct Place {
        const char* name;
        const char* caption; // buttons, check boxes, labels; the text of fields and areas
    };
    // One editor design: its window class, whether it can be resized, and the name of its single
    // non-visual control, if any.
    struct Case {
        const char* className;
        bool resizable;
        const char* timer; // nullptr: none
        QList<Place> places;
    };
    const QList<Case> cases = {
        {"wndText", true, nullptr,
         {{"btnOK", "Save"},
          {"btnDiscard", "Cancel"},
          {"theText", ""},
          {"chkRecordResponse", "IGNORE"},
          {"StaticText1", "Width"},
          {"StaticText2", "Height"},
          {"edtWidth", "100%"},
          {"edtHeight", "60px"},
          {"popMode", nullptr}}},
        {"wndMultiChoice", false, "ButtonPrimer",
         {{"btnOK", "Save"},
          {"btnDiscard", "Cancel"},
          {"btnAdd", "Add"},
          {"btnDelete", "Delete"},
          {"StaticText1", "Question"},
          {"edtColumnName", ""},
          {"chkRecordResponse", "RECORD"},
          {"StaticText8", "Column Title"},
          {"edtQuestion", ""},
          {"lstOptions", nullptr}}},
        {"wndPickAllThatApply", false, "ButtonPrimer",
         {{"btnOK", "Save"},
          {"btnDiscard", "Cancel"},
          {"btnAdd", "Add"},
          {"btnDelete", "Delete"},
          {"StaticText1", "Question"},
          {"edtColumnName", ""},
          {"chkRecordResponse", "RECORD"},
          {"StaticText8", "Column Title"},
          {"edtQuestion", "Please check all that apply:"},
          {"lstOptions", nullptr},
          {"StaticText2",
           "Responses to each item will be stored in a separate column with a title composed of column title and an "
           "extension."}}},
    };
    // Each design is built fresh from the factory, so nothing is left from an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<framework::Window> w = framework::NewWindow(QString::fromLatin1(c.className));
        ASSERT_TRUE(w);
        // A fixed window has equal minimum and maximum sizes, so the two are equal exactly when
        // the window is not resizable.
        EXPECT_EQ(w->maximumSize() == w->minimumSize(), !c.resizable);
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        int enabled = 0;
        for (framework::Control* control : w->Controls())
            if (control->IsVisual() && control->Enabled()) ++enabled;
        // The timer is counted by ControlCount but is not visual, so a design with a timer has one
        // enabled control fewer than its count.
        EXPECT_EQ(enabled, w->ControlCount() - (c.timer ? 1 : 0)); // everything enabled in the design
        for (const Place& p : c.places) {
            SCOPED_TRACE(p.name);
            framework::Control* control = w->Find(QString::fromLatin1(p.name));
            ASSERT_NE(control, nullptr);
            if (p.caption == nullptr) continue;
            const QString caption = QString::fromLatin1(p.caption);
            // The caption is read through every control class the cast matches, so a field's text
            // and a button's caption are checked by the same list.
            if (auto* b = dynamic_cast<framework::PushButton*>(control)) EXPECT_EQ(b->Caption(), caption);
            if (auto* b = dynamic_cast<framework::CheckBox*>(control)) EXPECT_EQ(b->Caption(), caption);
            if (auto* l = dynamic_cast<framework::Label*>(control)) EXPECT_EQ(l->Text(), caption);
            if (auto* f = dynamic_cast<framework::TextField*>(control)) EXPECT_EQ(f->Text(), caption);
            if (auto* a = dynamic_cast<framework::TextArea*>(control)) EXPECT_EQ(a->Text(), caption);
        }
        // isVisibleTo asks whether the box would show when the window does, so it is checked on a
        // window that was never shown.
        EXPECT_FALSE(w->Find(QStringLiteral("chkRecordResponse"))->Widget()->isVisibleTo(w.get()));
        // A design without a timer leaves this null, and the loop below then fails on any
        // non-visual control at all.
        auto* timer = c.timer ? w->Get<framework::TimerControl>(QString::fromLatin1(c.timer)) : nullptr;
        if (timer != nullptr) {
            // The priming timer fires repeatedly at a period of 100, which is what the Tick calls
            // in later tests drive.
            EXPECT_EQ(timer->Period(), 100);
            EXPECT_EQ(timer->Mode(), framework::TimerMode::Multiple);
        }
        for (framework::Control* control : w->Controls())
            if (!control->IsVisual()) EXPECT_EQ(control, timer);
    }
    // The option lists' headings and what may be edited in place.
    const std::unique_ptr<framework::Window> mc = framework::NewWindow(QStringLiteral("wndMultiChoice"));
    // In the multiple-choice list both the caption and the value can be edited in place.
    auto* options = mc->Get<framework::Listbox>(QStringLiteral("lstOptions"));
    EXPECT_EQ(options->ColumnCount(), 2);
    EXPECT_EQ(options->Heading(0), QStringLiteral("Option"));
    EXPECT_EQ(options->Heading(1), QStringLiteral("Value"));
    EXPECT_TRUE(options->ColumnEditable(0) && options->ColumnEditable(1));
    const std::unique_ptr<framework::Window> pa = framework::NewWindow(QStringLiteral("wndPickAllThatApply"));
    options = pa->Get<framework::Listbox>(QStringLiteral("lstOptions"));
    // In the pick-all list, Base is not editable because the editor writes it from the column
    // title, as a later test shows; the fourth column is unnamed, hidden and not editable.
    EXPECT_EQ(options->ColumnCount(), 4);
    EXPECT_EQ(QStringList({options->Heading(0), options->Heading(1), options->Heading(2), options->Heading(3)}),
              QStringList({"Base", "Extended", "Item Text", ""}));
    EXPECT_EQ(QList<bool>({options->ColumnEditable(0), options->ColumnEditable(1), options->ColumnEditable(2),
                           options->ColumnEditable(3)}),
              QList<bool>({false, true, true, false}));
    EXPECT_TRUE(options->isColumnHidden(3));
    const std::unique_ptr<framework::Window> text = framework::NewWindow(QStringLiteral("wndText"));
    // The pop-up offers exactly these two presentations, with Plain chosen in the design.
    auto* mode = text->Get<framework::PopupMenu>(QStringLiteral("popMode"));
    EXPECT_EQ(QStringList({mode->List(0), mode->List(1)}), QStringList({"Plain", "Bold"}));
    EXPECT_EQ(mode->ListCount(), 2);
    EXPECT_EQ(mode->Text(), QStringLiteral("Plain"));
    // This minimum is what the resize test below clamps to.
    EXPECT_EQ(text->minimumSize(), QSize(400, 178));
}

// The text area keeps a 20-pixel margin on the left and right: at 500 wide it spans 20 to 480.
// Growing the window from 400 by 178 to 500 by 400 adds exactly 100 to the text's width (360 to
// 460) and 222 to its height (82 to 304). The controls below it move down with the bottom edge
// instead of growing.
TEST_F(TextAndChoiceEditors, EnlargingTheTextEditorGrowsOnlyTheTextAndShrinkingStopsAtTheMinimum) {
    std::unique_ptr<framework::Window> w = framework::NewWindow(QStringLiteral("wndText"));
    w->Show();
    w->resize(500, 400);
    EXPECT_EQ(w->Find(QStringLiteral("theText"))->Bounds(), QRect(20, 14, 460, 304));
    EXPECT_EQ(w->Find(QStringLiteral("btnOK"))->Bounds(), QRect(411, 364, 69, 20));
    EXPECT_EQ(w->Find(QStringLiteral("popMode"))->Bounds(), QRect(20, 330, 96, 20));
    EXPECT_EQ(w->Find(QStringLiteral("edtHeight"))->Bounds(), QRect(326, 330, 54, 22));
    // Asking for a smaller size than the minimum leaves the window at 400 by 178, not at 100 by
    // 100.
    w->resize(100, 100);
    EXPECT_EQ(w->size(), QSize(400, 178));
    EXPECT_EQ(w->Find(QStringLiteral("theText"))->Bounds(), QRect(20, 14, 360, 82));
    w->Close();
}

// ---- the text editor ------------------------------------------------------------------

TEST_F(TextAndChoiceEditors, ANewTextItemStoresTheDesignValuesAndRecordsNothing) {
    // Save is enabled at once, with an empty text and no tick; the text editor has no rule that
    // turns it off.
    auto item = Create(QStringLiteral("Text"), [](WindowDriver& d) {
        EXPECT_TRUE(Enabled(d, "btnOK"));
        d.Push("btnOK");
    });
    ASSERT_TRUE(item);
    const DictionaryPtr& s = item->GetSettings();
    // The settings keep what the design's fields held, including the column title "Untitled 1".
    // The item's own ColumnName and Description still stay empty, because it records nothing and
    // its text is empty.
    EXPECT_EQ(s->Value("text"), QString());
    EXPECT_EQ(s->Value("format"), QStringLiteral("Plain"));
    EXPECT_EQ(s->Value("width"), QStringLiteral("100%"));
    EXPECT_EQ(s->Value("height"), QStringLiteral("60px"));
    EXPECT_EQ(s->Value("RecordResponse"), QStringLiteral("FALSE"));
    EXPECT_EQ(s->Value("ColumnName"), QStringLiteral("Untitled 1"));
    EXPECT_EQ(s->Value("WindowTitle"), QStringLiteral("Text Message"));
    EXPECT_FALSE(item->RecordResponse);
    EXPECT_EQ(item->ColumnName, QString());
    EXPECT_EQ(item->Description, QString());
    // Saving a new item marks the document changed.
    EXPECT_TRUE(doc->Dirty);
}

// A presentation the pop-up does not offer is kept as an extra row; one it offers
// in other letter case is its row.
TEST_F(TextAndChoiceEditors, TheTextEditorShowsTheStoredValuesAndKeepsAFormatItDoesNotOffer) {
    // The format in the stored settings, the rows the pop-up must then offer, the row it shows as
    // chosen, and what Save writes back.
    struct Case {
        const char* stored;
        QStringList rows;
        const char* chosen;
        const char* saved;
    };
    // A stored "plain" is matched to the Plain row regardless of letter case, so saving unchanged
    // writes "Plain". "html" and "url" are not offered, so each is added as a third row and kept.
    const Case cases[] = {
        {"Bold", {"Plain", "Bold"}, "Bold", "Bold"},
        {"plain", {"Plain", "Bold"}, "Plain", "Plain"},
        {"html", {"Plain", "Bold", "html"}, "html", "html"},
        {"url", {"Plain", "Bold", "url"}, "url", "url"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The stored text holds a backslash followed by n; the editor shows it as a CR, and Save
        // writes the backslash form back.
        auto item = Stored(QStringLiteral("Text"), {{"text", "Line one\\nLine two"},
                                                     {"format", c.stored},
                                                     {"width", "50"},
                                                     {"height", "10%"},
                                                     {"RecordResponse", "FALSE"},
                                                     {"ColumnName", "Untitled 3"}});
        ASSERT_TRUE(Edit(*item, [&](WindowDriver& d) {
            EXPECT_EQ(Get<framework::TextArea>(d, "theText")->Text(), QStringLiteral("Line one\rLine two"));
            EXPECT_EQ(Get<framework::TextField>(d, "edtWidth")->Text(), QStringLiteral("50"));
            EXPECT_EQ(Get<framework::TextField>(d, "edtHeight")->Text(), QStringLiteral("10%"));
            auto* mode = Get<framework::PopupMenu>(d, "popMode");
            QStringList rows;
            for (int r = 0; r < mode->ListCount(); ++r) rows << mode->List(r);
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(mode->Text(), QString::fromLatin1(c.chosen));
            d.Push("btnOK");
        }));
        EXPECT_EQ(item->GetSettings()->Value("format"), QString::fromLatin1(c.saved));
        EXPECT_EQ(item->GetSettings()->Value("text"), QStringLiteral("Line one\\nLine two"));
        // Description takes the text in its stored, escaped form.
        EXPECT_EQ(item->Description, QStringLiteral("Line one\\nLine two"));
    }
}

// ---- Save and Cancel ------------------------------------------------------------------------

// Opening an item and saving it unchanged leaves its settings as they were, byte for
// byte; Cancel and Escape leave them alone whatever was changed.
TEST_F(TextAndChoiceEditors, SavingUnchangedKeepsEverySettingAndCancelOrEscapeKeepsThemWhateverWasChanged) {
    // The item kind, its stored settings, and the field that the Cancel and Escape passes type
    // into before leaving.
    struct Case {
        const char* kind;
        QList<std::pair<QString, QString>> settings;
        const char* changed; // a field typed into before Cancel or Escape
    };
    // The values carry escapes, angle brackets, an empty option row, and '=' and ';' inside cells;
    // each must come back unchanged.
    const QList<Case> cases = {
        {"Text",
         {{"text", "Hello <name>,\\nwelcome \\\\ \\qfriend\\q"}, {"format", "html"}, {"width", "80%"}, {"height", "200px"},
          {"RecordResponse", "FALSE"}, {"ColumnName", "Untitled 2"}, {"WindowTitle", "Text Message"}},
         "edtWidth"},
        {"Multiple-Choice Question",
         {{"ColumnName", "books"}, {"questiontext", "How many?\\nCount them."},
          {"Options", Table({{"None", "0"}, {"A few", "1"}, {"", ""}, {"Many = lots", "x;y"}})},
          {"RecordResponse", "TRUE"}, {"WindowTitle", "Multiple-Choice Question"}},
         "edtColumnName"},
        {"Pick All That Apply Question",
         {{"ColumnName", "genre"}, {"questiontext", "Which?"},
          {"Options", Table({{"old_", "1", "Novels", ""}, {"old_", "x", "", ""}})}, {"RecordResponse", "TRUE"},
          {"WindowTitle", "Pick All That Apply Question"}},
         "edtQuestion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto item = Stored(QString::fromLatin1(c.kind), c.settings);
        // A copy, not a pointer, so that it still holds the old values after the editor writes to
        // the item's dictionary.
        const framework::Dictionary before = *item->GetSettings();
        ASSERT_TRUE(Edit(*item, [](WindowDriver& d) {
            // One tick runs the choice editors' enabling rules, so that Save is pushed in the
            // state a user would see, not in the design's state.
            Tick();
            d.Push("btnOK");
        }));
        for (const QString& key : before.Keys())
            EXPECT_EQ(item->GetSettings()->Value(key), before.Value(key)) << key.toStdString();
        // The key list must match as well, so that Save adds no key that the stored item lacked.
        EXPECT_EQ(item->GetSettings()->Keys(), before.Keys());
        for (const bool escape : {false, true}) {
            doc->Dirty = false;
            // Edit reports false when the editor is left without saving.
            EXPECT_FALSE(Edit(*item, [&](WindowDriver& d) {
                d.Type(QString::fromLatin1(c.changed), QStringLiteral("changed"));
                // The text editor has no option list, so Find returns null there; in the two
                // choice designs the name is always a Listbox.
                if (auto* list = d.Window().Find(QStringLiteral("lstOptions")))
                    static_cast<framework::Listbox*>(list)->RemoveRow(0);
                if (escape)
                    d.PressEscape();
                else
                    d.Push("btnDiscard");
            }));
            // The whole dictionary is compared, and Dirty stays false, even after a field was
            // typed into and an option row removed.
            EXPECT_EQ(*item->GetSettings(), before);
            EXPECT_FALSE(doc->Dirty);
        }
    }
    // Cancelling the editor of a new item makes nothing: Create reports false and the section's
    // item count stays as it was.
    const qsizetype items = section->Items.size();
    auto item = std::make_shared<qItem>(section.get());
    ScriptWindow(QStringLiteral("wndMultiChoice"), [](WindowDriver& d) { d.Push("btnDiscard"); });
    EXPECT_FALSE(item->Create(QStringLiteral("Multiple-Choice Question")));
    EXPECT_EQ(section->Items.size(), items);
}

// ---- the multiple-choice editor ---------------------------------------------------------

TEST_F(TextAndChoiceEditors, MultipleChoiceSaveNeedsAQuestionTwoOptionsAndAColumnTitle) {
    auto item = Create(QStringLiteral("Multiple-Choice Question"), [](WindowDriver& d) {
        EXPECT_EQ(Get<framework::TextField>(d, "edtColumnName")->Text(), QStringLiteral("Untitled 1"));
        // The design leaves Save and Delete enabled; only the first tick applies the rules checked
        // step by step below.
        EXPECT_TRUE(Enabled(d, "btnOK")); // the design's state until the first tick
        EXPECT_TRUE(Enabled(d, "btnDelete"));
        // An action, then whether Save and Delete must be enabled after the tick that follows it.
        struct Step {
            std::function<void()> act;
            bool save;
            bool remove;
        };
        // Save needs a question, two options and a column title. A title of one space and a
        // question of two spaces both count, so no trimming takes place. After a delete leaves one
        // option, Save goes off, while Delete stays on because the list selects the remaining row.
        // Emptying the question turns Save off again, even with two options.
        const QList<Step> steps = {
            {[] {}, false, false},
            {[&] { d.Type("edtQuestion", QStringLiteral("Where do you read?")); }, false, false},
            {[&] { d.Push("btnAdd"); }, false, false},
            {[&] { d.Push("btnAdd"); }, true, false},
            {[&] { d.Type("edtColumnName", QString()); }, false, false},
            {[&] { d.Type("edtColumnName", QStringLiteral(" ")); }, true, false},
            {[&] { d.Type("edtQuestion", QStringLiteral("  ")); }, true, false},
            {[&] { d.Select("lstOptions", 1); }, true, true},
            // The list selects the row that is left.
            {[&] { d.Push("btnDelete"); }, false, true},
            {[&] { d.Select("lstOptions", -1); }, false, false},
            {[&] { d.Type("edtQuestion", QString()); d.Push("btnAdd"); }, false, false},
        };
        int i = 0;
        for (const Step& s : steps) {
            // The trace shows the index of the failing step.
            SCOPED_TRACE(i++);
            s.act();
            // Advancing the virtual clock lets ButtonPrimer apply the enabling rules before the
            // states are read.
            Tick();
            EXPECT_EQ(Enabled(d, "btnOK"), s.save);
            EXPECT_EQ(Enabled(d, "btnDelete"), s.remove);
        }
        d.Type("edtQuestion", QStringLiteral("Where?"));
        d.Type("edtColumnName", QStringLiteral("place"));
        Tick();
        d.Push("btnOK");
    });
    ASSERT_TRUE(item);
    // Two rows were added and the second was deleted; the remaining largest number is then 1, so
    // the next row added is numbered 2.
    EXPECT_EQ(item->GetSettings()->Value("Options"), Table({{"Untitled", "1"}, {"Untitled", "2"}}));
    EXPECT_EQ(item->ColumnName, QStringLiteral("place"));
    EXPECT_EQ(item->Description, QStringLiteral("Where?"));
    // A saved multiple-choice item records its answer, and its Description is its question text.
    EXPECT_TRUE(item->RecordResponse);
}

// New options are numbered one above the largest number, so that no two take the
// same value after a delete.
TEST_F(TextAndChoiceEditors, OptionListGesturesNumberNewRowsAboveTheLargest) {
    // The kind of item, the column that holds an option's number, and the cells of a new row.
    struct Case {
        const char* className;
        int numberColumn;
        QStringList newRow; // the cells of a new row, "#" standing for its number
    };
    // Pick-all rows take the Base "q_" from the column title typed below, plus a default item
    // text.
    const Case cases[] = {
        {"Multiple-Choice Question", 1, {"Untitled", "#"}},
        {"Pick All That Apply Question", 1, {"q_", "#", "Enter item text here", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto rowOf = [&](const char* number) {
            QStringList row = c.newRow;
            row[c.numberColumn] = QString::fromLatin1(number);
            return row;
        };
        Create(QString::fromLatin1(c.className), [&](WindowDriver& d) {
            d.Type("edtColumnName", QStringLiteral("q"));
            // Adding does not select the new row, so the Delete that follows finds nothing to
            // remove.
            for (int i = 0; i < 3; ++i) d.Push("btnAdd");
            EXPECT_EQ(Rows(d), (QList<QStringList>{rowOf("1"), rowOf("2"), rowOf("3")}));
            EXPECT_EQ(Get<framework::Listbox>(d, "lstOptions")->ListIndex(), -1);
            d.Push("btnDelete"); // nothing selected
            EXPECT_EQ(Rows(d).size(), 3);
            // Deleting the row numbered 2 and adding gives 4, one above the largest remaining 3,
            // not the freed 2.
            d.Select("lstOptions", 1).Push("btnDelete");
            d.Push("btnAdd");
            EXPECT_EQ(Rows(d), (QList<QStringList>{rowOf("1"), rowOf("3"), rowOf("4")}));
            // A value typed in place counts, whatever text follows its number.
            d.EditCell("lstOptions", 0, c.numberColumn, QStringLiteral("9 nine"));
            d.Push("btnAdd");
            EXPECT_EQ(Rows(d).last(), rowOf("10"));
            // Four deletes of row 0 remove 9, 3, 4 and 10; an empty list starts again at 1.
            for (int i = 0; i < 4; ++i) d.Select("lstOptions", 0).Push("btnDelete");
            d.Push("btnAdd");
            EXPECT_EQ(Rows(d), (QList<QStringList>{rowOf("1")}));
            // The editor is left with Cancel, so none of these rows is stored.
            d.Push("btnDiscard");
        });
    }
}

// Column 1 of each row is read up to the end of any leading whole number. Text with no leading
// number and values below 1 never raise the result above 1. " 7" skips its leading space and gives
// 8. "2.5" counts as 2, so it gives 3. "&h10" is read in hexadecimal as 16, giving 17. A value too
// large for 64 bits gives the largest signed 64-bit value itself, not one above it.
TEST(ItemEditorOptions, ANewOptionIsNumberedOneAboveTheLargestLeadingWholeNumber) {
    struct Case {
        QStringList values;
        const char* next;
    };
    const Case cases[] = {
        {{}, "1"},
        {{"a", "", "b"}, "1"},
        {{"-4", "0"}, "1"},
        {{"2.5", "1"}, "3"},
        {{" 7", "x3"}, "8"},
        {{"&h10"}, "17"},
        {{"99999999999999999999"}, "9223372036854775807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.join(QLatin1Char('|')).toStdString());
        // Each case builds its own two-column list on a bare host widget; column 0 holds only a
        // caption.
        QWidget host;
        framework::Listbox list(&host);
        list.SetColumnCount(2);
        for (const QString& v : c.values) list.AddCells({QStringLiteral("caption"), v});
        EXPECT_EQ(ItemEditorWindow::NextOptionNumber(list, 1), QString::fromLatin1(c.next));
    }
}

// ---- the pick-all-that-apply editor ---------------------------------------------------------

TEST_F(TextAndChoiceEditors, PickAllThatApplyRewritesTheBaseCellsAndStoresFourCellsARow) {
    auto item = Create(QStringLiteral("Pick All That Apply Question"), [](WindowDriver& d) {
        // After the first tick Save is off: the design's question and column title are there, but
        // there are no options yet.
        Tick();
        EXPECT_FALSE(Enabled(d, "btnOK")); // the design question and a column title, but no option
        d.Type("edtColumnName", QStringLiteral("q"));
        d.Push("btnAdd");
        d.Push("btnAdd");
        Tick();
        EXPECT_TRUE(Enabled(d, "btnOK"));
        // Two options turn Save on, while Delete stays off because adding selects nothing.
        EXPECT_FALSE(Enabled(d, "btnDelete"));
        d.EditCell("lstOptions", 0, 2, QStringLiteral("Dog"));
        d.EditCell("lstOptions", 1, 2, QStringLiteral("Cat"));
        // The Base cells follow the column title as soon as it is typed, without a tick; an empty
        // title leaves just "_".
        d.Type("edtColumnName", QString());
        EXPECT_EQ(Get<framework::Listbox>(d, "lstOptions")->Cell(1, 0), QStringLiteral("_"));
        Tick();
        EXPECT_FALSE(Enabled(d, "btnOK"));
        d.Type("edtColumnName", QStringLiteral("pets"));
        EXPECT_EQ(Rows(d), (QList<QStringList>{{"pets_", "1", "Dog", ""}, {"pets_", "2", "Cat", ""}}));
        // Two boxes with one extension would record into one column.
        d.EditCell("lstOptions", 1, 1, QStringLiteral("1"));
        Tick();
        EXPECT_FALSE(Enabled(d, "btnOK"));
        // "dog" and "DOG" also count as the same, so extensions are compared regardless of letter
        // case.
        d.EditCell("lstOptions", 0, 1, QStringLiteral("dog"));
        d.EditCell("lstOptions", 1, 1, QStringLiteral("DOG"));
        Tick();
        EXPECT_FALSE(Enabled(d, "btnOK"));
        d.EditCell("lstOptions", 0, 1, QStringLiteral("1"));
        d.EditCell("lstOptions", 1, 1, QStringLiteral("2"));
        d.Select("lstOptions", 0);
        Tick();
        EXPECT_TRUE(Enabled(d, "btnOK"));
        EXPECT_TRUE(Enabled(d, "btnDelete"));
        d.Push("btnOK");
    });
    ASSERT_TRUE(item);
    const DictionaryPtr& s = item->GetSettings();
    // Both rows are stored with their four cells each, the hidden fourth one empty.
    EXPECT_EQ(s->Value("Options"), QStringLiteral("pets_\x04" "1\x04" "Dog\x04\x05" "pets_\x04" "2\x04" "Cat\x04"));
    EXPECT_EQ(s->Value("questiontext"), QStringLiteral("Please check all that apply:"));
    EXPECT_EQ(s->Value("RecordResponse"), QStringLiteral("TRUE"));
    EXPECT_EQ(item->ColumnName, QStringLiteral("pets"));

    // Reopened, the stored Base cells show as they are until the title changes.
    s->SetValue(QStringLiteral("Options"), Table({{"old_", "1", "Dog", ""}}));
    EXPECT_FALSE(Edit(*item, [](WindowDriver& d) {
        EXPECT_EQ(Rows(d), (QList<QStringList>{{"old_", "1", "Dog", ""}}));
        EXPECT_EQ(Get<framework::Listbox>(d, "lstOptions")->Heading(0), QStringLiteral("Base"));
        // Typing a title rewrites every Base cell at once, so "old_" becomes "animals_".
        d.Type("edtColumnName", QStringLiteral("animals"));
        EXPECT_EQ(Rows(d), (QList<QStringList>{{"animals_", "1", "Dog", ""}}));
        d.Push("btnDiscard");
    }));
}

// ---- items made in the editors, run ----------------------------------------------------------

TEST_F(TextAndChoiceEditors, ItemsMadeInTheEditorsShowInATestRunAndRecordTheirAnswers) {
    // A text item in Bold, whose label the run must draw in a bold font.
    ASSERT_TRUE(Create(QStringLiteral("Text"), [](WindowDriver& d) {
        d.Type("theText", QStringLiteral("Thank you for taking part."));
        d.Choose("popMode", QStringLiteral("Bold"));
        d.Push("btnOK");
    }));
    // The expected texts and the format bindings below come from the question this helper fills.
    ASSERT_TRUE(Create(QStringLiteral("Multiple-Choice Question"), FillReadingFormatQuestion));
    // Only the first option gets a typed extension, "novel"; the second keeps its number, 2.
    ASSERT_TRUE(Create(QStringLiteral("Pick All That Apply Question"), [](WindowDriver& d) {
        d.Type("edtColumnName", QStringLiteral("genre"));
        d.Push("btnAdd");
        d.Push("btnAdd");
        d.EditCell("lstOptions", 0, 1, QStringLiteral("novel"));
        d.EditCell("lstOptions", 0, 2, QStringLiteral("Novels"));
        d.EditCell("lstOptions", 1, 2, QStringLiteral("Poetry"));
        Tick();
        d.Push("btnOK");
    }));
    ASSERT_EQ(section->Items.size(), 3);
    QStringList shown, bindings;
    Run([&](wndQuestionnaire& w) {
        // TempControls holds the controls the run made for the items, and it is read in its own
        // order.
        for (framework::Control* c : w.TempControls) {
            if (auto* label = dynamic_cast<framework::Label*>(c)) {
                shown << label->Text();
                if (label->Text() == QStringLiteral("Thank you for taking part.")) EXPECT_TRUE(label->font().bold());
            }
            // The participant chooses by the buttons' columns and values.
            if (auto* radio = dynamic_cast<framework::RadioButton*>(c)) {
                // A radio button is bound as column=value; the participant chooses Screen by its
                // binding.
                bindings << RuntimeHooks::GetBinding(*radio);
                if (bindings.last() == QStringLiteral("format=screen")) radio->SetValue(true);
            }
            if (auto* box = dynamic_cast<framework::CheckBox*>(c)) {
                // A check box is bound to its Base cell joined to its Extended cell, one column
                // per box.
                bindings << RuntimeHooks::GetBinding(*box);
                if (bindings.last() == QStringLiteral("genre_2")) box->SetValue(true);
            }
        }
    });
    for (const char* text : {"Thank you for taking part.", "How do you read?", "Paper", "Screen",
                             "Please check all that apply:", "Novels", "Poetry"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(text))) << text;
    // The order of the bindings follows TempControls: the choice's buttons, then the pick-all
    // boxes.
    EXPECT_EQ(bindings, QStringList({"format=1", "format=screen", "genre_novel", "genre_2"}));
    // The run asked for no message boxes.
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
    // The session file's lines, separated by CR: "Columns:", "Choices:" and "Values:".
    const dialogtest::Session session = dialogtest::ReadSession(TestData());
    // The session must hold exactly one value for each column.
    ASSERT_EQ(session.columns.size(), session.values.size());
    EXPECT_EQ(session.Value("format"), "screen");
    // The checked box records "1" under its own column.
    EXPECT_EQ(session.Value("genre_2"), "1");
}
