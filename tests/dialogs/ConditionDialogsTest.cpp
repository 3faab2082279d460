/*
 * Drives the item conditions and item timings dialogs the way an author would, then checks what
 * they show and what they store in an item's settings. ScriptWindow registers a script for a
 * window class before the code that opens that window runs, and a WindowDriver inside the script
 * pushes, types and chooses. The fixture builds a document with one section whose run draws group
 * = A, adds text items with chosen stored settings, and runs that section so a script can inspect
 * the first page. Stored conditions and timed events are strings whose cells are joined by kCell
 * and rows by kRow, and they are compared against list rows joined by "|". Several tests then run
 * the section to check that saved conditions decide which items get controls, and that saved
 * timings show and hide items as the test clock advances.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <memory>

#include "DialogScripting.h"
#include "ProgramFixture.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/ChooserSeam.h"
#include "framework/Listbox.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "framework/WindowFactory.h"
#include "runtime/RunDriver.h"
#include "runtime/wndQuestionnaire.h"
#include "settings_dialogs/ConditionList.h"
#include "settings_dialogs/wndConditions.h"
#include "settings_dialogs/wndTiming.h"
#include "support/WindowDriver.h"

using framework::DictionaryPtr;
using framework::Listbox;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;
using dialogtest::AddCondition;
using dialogtest::ClickCell;
using dialogtest::Included;
using dialogtest::Visible;

namespace {

// Separates the cells of a stored row, as in "age" kCell "<" kCell "30". kRow below separates
// whole rows. Both are compared directly against stored setting strings.
const QString kCell = QString(QChar(4));
const QString kRow = QString(QChar(5));

// The cell editor open in a list.
QLineEdit* CellEditor(Listbox* list) { return qobject_cast<QLineEdit*>(list->indexWidget(list->currentIndex())); }

// A list's rows, the cells of a row joined by "|".
QStringList Rows(const Listbox* list) {
    QStringList rows;
    // Joining with "|" turns a row such as {"age", "<", "30"} into "age|<|30", so a whole list can
    // be compared as one QStringList.
    for (const QStringList& row : dialogtest::Rows(list)) rows.append(row.join(QLatin1Char('|')));
    return rows;
}

// The program with a document of one section whose run draws group = A.
class ConditionDialogs : public dialogtest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        UseDocument(std::make_unique<qDoc>());
        // Stores one random variable, group, with the value cell "A,1". The run tests below rely
        // on group being drawn as A.
        doc->Settings->SetValue(QStringLiteral("RandomVariables"), QStringLiteral("group") + kCell + "A,1");
        // Clears messages recorded while the fixture and document were set up, so each test sees
        // only its own.
        framework::TestMessages().ClearRecorded();
    }

    // A text item at the end of the section, as its editor stores it, with the
    // settings stored besides.
    std::shared_ptr<qItem> AddText(const QString& text, const QList<std::pair<QString, QString>>& stored = {}) {
        auto item = std::make_shared<qItem>(section.get());
        const DictionaryPtr s = framework::NewDictionary();
        // These four keys are what a text editor writes, with RecordResponse FALSE and an empty
        // ColumnName.
        s->SetValue(QStringLiteral("ItemType"), QStringLiteral("Text"));
        s->SetValue(QStringLiteral("Text"), text);
        s->SetValue(QStringLiteral("RecordResponse"), QStringLiteral("FALSE"));
        s->SetValue(QStringLiteral("ColumnName"), QString());
        item->FromDictionary(s);
        // The extra settings are written after FromDictionary so that they land in the item's live
        // settings, as if an earlier dialog had saved them.
        for (const auto& [key, value] : stored) item->GetSettings()->SetValue(key, value);
        // Appending at Items.size() keeps items in creation order, so section->Items[i] and run
        // item i both belong to the i-th case of a loop.
        section->InsertItem(section->Items.size(), item);
        return item;
    }

    // Tests the section alone; script sees the run window with its first page built.
    void RunSection(const std::function<void(wndQuestionnaire&)>& script) {
        bool shown = false;
        // The script runs when TestQuestionnaire opens the run window. Pushing btnExit closes that
        // window so TestQuestionnaire can return.
        ScriptWindow(QStringLiteral("wndQuestionnaire"), [&](WindowDriver& d) {
            shown = true;
            script(dynamic_cast<wndQuestionnaire&>(d.Window()));
            d.Push(QStringLiteral("btnExit"));
        });
        // Starts a test run of section 0, which is what opens the scripted window.
        QuestionnaireUtils::TestQuestionnaire(*doc, 0);
        // Fails when the run never opened its window; otherwise the script's checks would silently
        // never run.
        EXPECT_TRUE(shown);
    }
};

// A dialog as it opens: its title and its list's rows, with "-" disabled while
// no row is selected.
void ExpectOpened(WindowDriver& d, const QString& title, const QString& list, const QStringList& rows) {
    EXPECT_EQ(d.Window().Title(), title);
    EXPECT_EQ(Rows(d.Window().Get<Listbox>(list)), rows);
    // btnRemove starts disabled because a freshly opened list has no selected row.
    EXPECT_FALSE(d.Window().Get<framework::PushButton>(QStringLiteral("btnRemove"))->Enabled());
}

} // namespace

// ---- design (where the controls lie: the window layout test) ------------------------------

TEST_F(ConditionDialogs, BothDialogsHaveTheirDesignedControls) {
    // One expected control per entry, listed in the window's creation order. enabled is its state
    // right after the window is made.
    struct Expected {
        const char* name;
        const char* caption;  // buttons; nullptr: not a button
        bool enabled;
    };
    const struct {
        const char* className;
        QList<Expected> controls;
    } windows[] = {
        {"wndConditions",
         {{"btnOK", "Save", true},
          {"btnDiscard", "Cancel", true},
          {"lstConditions", nullptr, true},
          {"btnAdd", "+", true},
          {"btnRemove", "-", false},
          {"popIncludeSkip", nullptr, true},
          {"StaticText2", nullptr, true},
          {"StaticText1", nullptr, true},
          {"popOneAll", nullptr, true}}},
        {"wndTiming",
         {{"btnOK", "Save", true},
          {"btnDiscard", "Cancel", true},
          {"StaticText1", nullptr, true},
          {"popInitialState", nullptr, true},
          {"lstTimedEvents", nullptr, true},
          {"btnAdd", "+", true},
          {"btnRemove", "-", false},
          {"StaticText2", nullptr, true}}},
    };
    // Each window is made by class name through the factory, as the program does. Its controls are
    // matched by index, so adding, removing or reordering a control in a layout fails here.
    for (const auto& w : windows) {
        SCOPED_TRACE(w.className);
        std::unique_ptr<framework::Window> window = framework::NewWindow(QString::fromLatin1(w.className));
        // Both dialogs share a 400 by 178 minimum size and lack a close button, which leaves Save,
        // Cancel or Escape as the ways out.
        EXPECT_EQ(window->minimumSize(), QSize(400, 178));
        EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
        // ASSERT rather than EXPECT, because the loop below indexes w.controls by the window's own
        // control count.
        ASSERT_EQ(window->ControlCount(), int(w.controls.size()));
        for (int i = 0; i < window->ControlCount(); ++i) {
            const Expected& e = w.controls[i];
            framework::Control* c = window->ControlAt(i);
            EXPECT_EQ(c->Name(), QString::fromLatin1(e.name)); // creation order
            EXPECT_EQ(c->Enabled(), e.enabled) << e.name;
            if (e.caption != nullptr) {
                auto* button = dynamic_cast<framework::PushButton*>(c);
                ASSERT_NE(button, nullptr) << e.name;
                EXPECT_EQ(button->Caption(), QString::fromLatin1(e.caption));
                // The one-character buttons "+" and "-" take no focus, so clicking them does not
                // pull focus away from the list.
                if (button->Caption().size() == 1) EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
            }
        }
        window->Close();
    }

    // In the timing list only the delay column is typed. The event names follow from the initial
    // state, as EventsAlternateFromTheInitialStateDownTheList shows.
    wndTiming timing;
    auto* events = timing.Get<Listbox>(QStringLiteral("lstTimedEvents"));
    EXPECT_EQ(QStringList({events->Heading(0), events->Heading(1)}), QStringList({"Event", "Delay (seconds)"}));
    EXPECT_FALSE(events->ColumnEditable(0));
    EXPECT_TRUE(events->ColumnEditable(1));
    EXPECT_EQ(timing.Get<framework::PopupMenu>(QStringLiteral("popInitialState"))->Text(), QStringLiteral("Initially Visible"));
    timing.Close();
}

TEST_F(ConditionDialogs, TheConditionListMakesItsColumnsAndOperatorMenuInBothWindows) {
    // ConditionList serves both the conditions dialog and the section dialog's Conditions list, so
    // the same checks run on each.
    for (const auto& [className, listName] : {std::pair{"wndConditions", "lstConditions"}, std::pair{"wndSection", "Conditions"}}) {
        SCOPED_TRACE(className);
        std::unique_ptr<framework::Window> w = framework::NewWindow(QString::fromLatin1(className));
        // The window is shown and events processed so the viewport has its real width before
        // column widths are compared.
        w->Show();
        QApplication::processEvents();
        auto* list = dynamic_cast<ConditionList*>(w->Find(QString::fromLatin1(listName)));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->HasHeading());
        ASSERT_EQ(list->ColumnCount(), 3);
        EXPECT_EQ(QStringList({list->Heading(0), list->Heading(1), list->Heading(2)}),
                  QStringList({"Column Title", "Condition", "Value(s)"}));
        EXPECT_EQ(QList<bool>({list->ColumnEditable(0), list->ColumnEditable(1), list->ColumnEditable(2)}),
                  QList<bool>({true, false, true}));
        // The title column takes 40% and the operator column 20% of the viewport, within a pixel
        // for rounding. For example, a 500-pixel viewport gives 200 and 100.
        const int width = list->viewport()->width();
        EXPECT_NEAR(list->columnWidth(0), width * 0.4, 1);
        EXPECT_NEAR(list->columnWidth(1), width * 0.2, 1);
        EXPECT_EQ(list->header()->sectionResizeMode(0), QHeaderView::Fixed);
        QStringList menu;
        // Collects the operator menu's captions. AddCondition picks an operator by the first word
        // of these captions, so they must stay in this form.
        for (int i = 0; i < list->ConditionMenu()->Count(); ++i) menu.append(list->ConditionMenu()->Item(i)->Text());
        EXPECT_EQ(menu, QStringList({"= (equals / is among)", "!= (not equal / is not among)", "< (less than)",
                                     "> (greater than)", "<= (less than or equal to", ">= (greater than or equal to)"}));
        w->Close();
    }
}

// ---- the condition list's gestures ---------------------------------------------------------

TEST_F(ConditionDialogs, AClickOnAnOperatorCellSelectsTheRowAndTheChosenOperatorIsStored) {
    struct Case {
        const char* answer;  // the menu entry chosen; nullptr: the menu is dismissed
        const char* stored;
    };
    // The last case dismisses the menu, which leaves the row's default operator "=" in place.
    const Case cases[] = {
        {"<= (less than or equal to", "<="}, {"!= (not equal / is not among)", "!="}, {"< (less than)", "<"},
        {">= (greater than or equal to)", ">="}, {"> (greater than)", ">"},          {nullptr, "="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        wndConditions w;
        w.Show();
        WindowDriver d(w);
        auto* list = w.Get<ConditionList>(QStringLiteral("lstConditions"));
        auto* remove = w.Get<framework::PushButton>(QStringLiteral("btnRemove"));
        // Two rows are added. Adding selects nothing, so ListIndex stays -1 until the click below.
        d.Push("btnAdd");
        d.Push("btnAdd");
        EXPECT_EQ(list->ListIndex(), -1);
        // Clearing the chooser seam first drops requests and answers left over from earlier cases,
        // so exactly one request is counted next.
        framework::TestChooser().Clear();
        if (c.answer != nullptr)
            framework::TestChooser().QueuePopupChoice(QString::fromLatin1(c.answer));
        else
            framework::TestChooser().QueueCancel(framework::ChooserKind::PopupMenu);
        bool enabledWhenMenuOpened = false;
        // Clicks row 1, column 1, the operator cell. The checks after it show that the click both
        // selects the row and opens one popup carrying the operator captions.
        ClickCell(list, 1, 1);
        ASSERT_EQ(framework::TestChooser().Requests().size(), 1);
        EXPECT_EQ(framework::TestChooser().Requests()[0].entries, ConditionList::OperatorCaptions());
        // "-" being enabled after the click confirms that the click selected the row.
        enabledWhenMenuOpened = remove->Enabled();
        EXPECT_TRUE(enabledWhenMenuOpened);
        EXPECT_EQ(list->ListIndex(), 1);
        EXPECT_FALSE(list->Editing()); // the operator is never typed
        // Only row 1 changes; row 0 keeps the defaults every new row gets.
        EXPECT_EQ(Rows(list), QStringList({"Edit column|=|Edit value", QStringLiteral("Edit column|%1|Edit value").arg(c.stored)}));
        w.Close();
    }
}

TEST_F(ConditionDialogs, TitlesAndValuesAreTypedInPlaceAndRowsAddedAndRemoved) {
    wndConditions w;
    w.Show();
    WindowDriver d(w);
    auto* list = w.Get<ConditionList>(QStringLiteral("lstConditions"));
    auto* remove = w.Get<framework::PushButton>(QStringLiteral("btnRemove"));
    d.Push("btnAdd");
    d.Push("btnAdd");
    d.Push("btnAdd");
    // Every new row starts with the placeholders "Edit column", "=" and "Edit value".
    EXPECT_EQ(Rows(list), QStringList(3, "Edit column|=|Edit value"));
    EXPECT_FALSE(remove->Enabled());
    // "-" cannot be pushed now; the list ignores a removal without a selection anyway.
    list->RemoveCondition();
    // RemoveCondition called directly with no selection leaves all three rows in place.
    EXPECT_EQ(list->ListCount(), 3);

    // EditCell returns the driver, so edits can be chained. Typing in row 0 selects it, which is
    // why "-" becomes enabled.
    d.EditCell("lstConditions", 0, 0, QStringLiteral("age")).EditCell("lstConditions", 0, 2, QStringLiteral("a, b"));
    EXPECT_EQ(list->Row(0), QStringList({"age", "=", "a, b"}));
    EXPECT_TRUE(remove->Enabled());

    // Removing the selected row also clears the selection, so "-" is disabled again until another
    // row is chosen.
    d.Select("lstConditions", 1);
    d.Push("btnRemove");
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_FALSE(remove->Enabled());
    EXPECT_EQ(Rows(list), QStringList({"age|=|a, b", "Edit column|=|Edit value"}));
    w.Close();
}

// ---- the item conditions dialog on an item's settings ---------------------------------------

TEST_F(ConditionDialogs, TheConditionsDialogShowsAndStoresTheItemsSettings) {
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> stored;
        const char* shownIncludeSkip;
        const char* shownOneAll;
        QStringList shownRows;
        QString savedConditions;
    };
    // The third case stores values neither popup offers. The dialog shows Include and One instead,
    // and saving writes those back over the unknown values.
    const Case cases[] = {
        {"a new item", {}, "Include", "One", {}, ""},
        {"stored conditions",
         {{"IncludeOrSkip", "Skip"}, {"OneOrAll", "All"}, {"Conditions", "age" + kCell + "<" + kCell + "30" + kRow + "sex" + kCell + "=" + kCell + "m,f"}},
         "Skip", "All", {"age|<|30", "sex|=|m,f"},
         "age" + kCell + "<" + kCell + "30" + kRow + "sex" + kCell + "=" + kCell + "m,f"},
        {"values no row shows", {{"IncludeOrSkip", "Maybe"}, {"OneOrAll", "Several"}}, "Include", "One", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = AddText(QStringLiteral("x"), c.stored);
        ScriptWindow(QStringLiteral("wndConditions"), [&](WindowDriver& d) {
            ExpectOpened(d, QStringLiteral("Item Conditions"), QStringLiteral("lstConditions"), c.shownRows);
            EXPECT_EQ(d.Window().Get<framework::PopupMenu>("popIncludeSkip")->Text(), QString::fromLatin1(c.shownIncludeSkip));
            EXPECT_EQ(d.Window().Get<framework::PopupMenu>("popOneAll")->Text(), QString::fromLatin1(c.shownOneAll));
            d.Push("btnOK");
        });
        // Dirty is cleared first so the check after EditConditions proves that saving marked the
        // document changed.
        doc->Dirty = false;
        // EditConditions opens the scripted dialog. A true result means Save was pushed.
        EXPECT_TRUE(item->EditConditions());
        EXPECT_TRUE(doc->Dirty);
        const DictionaryPtr& s = item->GetSettings();
        EXPECT_EQ(s->Value("IncludeOrSkip"), QString::fromLatin1(c.shownIncludeSkip));
        EXPECT_EQ(s->Value("OneOrAll"), QString::fromLatin1(c.shownOneAll));
        EXPECT_EQ(s->Value("Conditions"), c.savedConditions);
        // Saving also stores the dialog's title under WindowTitle.
        EXPECT_EQ(s->Value("WindowTitle"), QStringLiteral("Item Conditions"));
    }
}

TEST_F(ConditionDialogs, ConditionsWrittenInTheDialogDecideWhichItemsARunShows) {
    struct Case {
        const char* includeOrSkip;
        const char* oneOrAll;
        QList<QStringList> conditions;  // title, operator, value
        bool included;                  // with group = A drawn
    };
    // Each case adds one item, so item i of the run belongs to case i. included is the expected
    // outcome with group drawn as A.
    const Case cases[] = {
        {"Skip", "One", {{"group", "=", "B,A"}}, true},
        {"Skip", "One", {{"group", "=", "B, A"}}, false}, // the blank belongs to the value
        {"Include", "All", {{"group", "!=", "B"}, {"group", "<", "B"}}, false},
        {"Include", "All", {{"group", "!=", "B"}, {"group", ">=", "B"}}, true},
        {"Include", "One", {{"Edit column", "=", "Edit value"}}, true},
        {"Skip", "One", {{"missing", "<=", "0"}}, true}, // an answer never given is ""
    };
    for (const Case& c : cases) {
        auto item = AddText(QStringLiteral("x"));
        ScriptWindow(QStringLiteral("wndConditions"), [&](WindowDriver& d) {
            // The popups are set before any row is added. Each row is then added with "+", typed
            // in, and given its operator through the cell's menu.
            d.Choose("popIncludeSkip", QString::fromLatin1(c.includeOrSkip)).Choose("popOneAll", QString::fromLatin1(c.oneOrAll));
            for (const QStringList& row : c.conditions) AddCondition(d, QStringLiteral("lstConditions"), row[0], row[1], row[2]);
            d.Push("btnOK");
        });
        ASSERT_TRUE(item->EditConditions());
    }
    // The stored form of a row is title, operator and value joined by kCell, with kRow before a
    // second row.
    EXPECT_EQ(section->Items[0]->GetSettings()->Value("Conditions"), "group" + kCell + "=" + kCell + "B,A");
    EXPECT_EQ(section->Items[2]->GetSettings()->Value("Conditions"),
              "group" + kCell + "!=" + kCell + "B" + kRow + "group" + kCell + "<" + kCell + "B");
    RunSection([&](wndQuestionnaire& run) {
        // ItemRangeStarts holds one start per item plus a closing entry, so six cases give seven
        // entries. Included compares neighbouring starts.
        ASSERT_EQ(run.ItemRangeStarts.size(), qsizetype(std::size(cases)) + 1);
        for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(Included(run, i), cases[i].included) << "item " << i;
    });
    // Every operator answer AddCondition queued must have been used, which shows that each row's
    // operator menu really opened.
    EXPECT_TRUE(framework::TestChooser().QueuedAnswers().isEmpty());
}

TEST_F(ConditionDialogs, CancelAndEscapeLeaveEverySettingAsItWas) {
    struct Case {
        const char* className;
        const char* how;
    };
    const Case cases[] = {{"wndConditions", "Cancel"}, {"wndConditions", "Escape"}, {"wndTiming", "Cancel"}, {"wndTiming", "Escape"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.how);
        auto item = AddText(QStringLiteral("x"));
        const DictionaryPtr& s = item->GetSettings();
        s->SetValue(QStringLiteral("IncludeOrSkip"), QStringLiteral("Skip"));
        s->SetValue(QStringLiteral("Conditions"), "a" + kCell + "=" + kCell + "1");
        // Both condition and timing keys are set, so either dialog is checked against both groups
        // of settings.
        s->SetValue(QStringLiteral("TimingEvents"), "Hide" + kCell + "5");
        // A full copy of the dictionary, so any key the dialog changed, added or removed shows up
        // in the comparison.
        const framework::Dictionary before = *s;
        const bool conditions = QString::fromLatin1(c.className) == QLatin1String("wndConditions");
        ScriptWindow(QString::fromLatin1(c.className), [&](WindowDriver& d) {
            // Each script changes every kind of value its dialog offers before leaving, so a
            // discard that kept any one change would fail.
            if (conditions) {
                d.Choose("popIncludeSkip", QStringLiteral("Include")).Choose("popOneAll", QStringLiteral("All"));
                d.Push("btnAdd");
                d.Select("lstConditions", 0);
                d.Push("btnRemove");
                d.EditCell("lstConditions", 0, 0, QStringLiteral("b"));
            } else {
                d.Choose("popInitialState", QStringLiteral("Initially Hidden"));
                d.Push("btnAdd");
                d.EditCell("lstTimedEvents", 1, 1, QStringLiteral("7"));
            }
            if (QString::fromLatin1(c.how) == QLatin1String("Escape")) {
                // The first Escape would end the cell's editing; the author has left the cell.
                d.Window().Get<Listbox>(conditions ? "lstConditions" : "lstTimedEvents")->CommitEdit();
                d.PressEscape();
            }
            else
                d.Push("btnDiscard");
        });
        doc->Dirty = false;
        // A cancelled dialog returns false, leaves the settings equal to the copy and keeps the
        // document clean.
        EXPECT_FALSE(conditions ? item->EditConditions() : item->EditTiming());
        EXPECT_EQ(*s, before);
        EXPECT_FALSE(doc->Dirty);
    }
}

// ---- the item timings dialog ---------------------------------------------------------------

TEST_F(ConditionDialogs, TypedDelaysAreKeptAsSecondsWithOneDecimal) {
    // Pairs of typed text and the text kept in the cell. "2.56" rounds to "2.6" and "5 sec" keeps
    // its leading 5. "abc", "" and "-4" become "0.0", while "p-3" keeps its sign. A leading p or P
    // is kept as a lowercase "p", and "1e999" is held at 1000000000000000.0.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "3.0"},     {"2.5", "2.5"},   {"2.56", "2.6"}, {"-4", "0.0"},   {"", "0.0"},       {".5", "0.5"},
        {" 3", "3.0"},    {"abc", "0.0"},   {"5 sec", "5.0"}, {"p2", "p2.0"}, {"P2", "p2.0"},    {"p", "p0.0"},
        {"p-3", "p-3.0"}, {"p .5", "p0.5"}, {"12", "12.0"},  {"1e999", "1000000000000000.0"},
    };
    wndTiming w;
    w.Show();
    WindowDriver d(w);
    auto* events = w.Get<Listbox>(QStringLiteral("lstTimedEvents"));
    d.Push("btnAdd");
    // One row is reused for every case. CommitEdit plays the focus leaving the cell, which is when
    // the typed text is put in order.
    for (const auto& [typed, kept] : cases) {
        d.EditCell("lstTimedEvents", 0, 1, QString::fromLatin1(typed));
        events->CommitEdit(); // the cell loses the focus
        EXPECT_EQ(events->Cell(0, 1), QString::fromLatin1(kept)) << typed;
    }
    w.Close();
}

TEST_F(ConditionDialogs, ReturnTabAndLineFeedPutADelayInOrderBeforeTheEditorSeesThem) {
    struct Case {
        Qt::Key key;
        const char* text;
        bool ordered;
    };
    // Ctrl+J carries a line feed. Return, Tab and line feed each finish the delay, while an
    // ordinary key such as x leaves the editor open.
    const Case cases[] = {{Qt::Key_Return, "\r", true}, {Qt::Key_Tab, "\t", true}, {Qt::Key_J, "\n", true}, {Qt::Key_X, "x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        wndTiming w;
        w.Show();
        WindowDriver d(w);
        auto* events = w.Get<Listbox>(QStringLiteral("lstTimedEvents"));
        d.Push("btnAdd");
        d.EditCell("lstTimedEvents", 0, 1, QStringLiteral("p4"));
        QLineEdit* editor = CellEditor(events);
        ASSERT_NE(editor, nullptr);
        QKeyEvent press(QEvent::KeyPress, c.key, c.key == Qt::Key_J ? Qt::ControlModifier : Qt::NoModifier, QString::fromLatin1(c.text));
        QApplication::sendEvent(editor, &press);
        // For a finishing key the cell already reads "p4.0" when sendEvent returns, so the delay
        // is formatted before the editor handles the key.
        EXPECT_EQ(events->Editing(), !c.ordered);
        if (c.ordered) EXPECT_EQ(events->Cell(0, 1), QStringLiteral("p4.0"));
        w.Close();
    }
}

TEST_F(ConditionDialogs, EventsAlternateFromTheInitialStateDownTheList) {
    wndTiming w;
    w.Show();
    WindowDriver d(w);
    auto* events = w.Get<Listbox>(QStringLiteral("lstTimedEvents"));
    auto* remove = w.Get<framework::PushButton>(QStringLiteral("btnRemove"));
    d.Push("btnAdd");
    // With Initially Visible the rows read Hide, Show, Hide down the list. Switching to Initially
    // Hidden relabels the existing rows Show, Hide and leaves their delays alone.
    EXPECT_EQ(Rows(events), QStringList({"Hide|0.0"}));
    d.Push("btnAdd");
    EXPECT_EQ(Rows(events), QStringList({"Hide|0.0", "Show|0.0"}));
    d.Choose("popInitialState", QStringLiteral("Initially Hidden"));
    EXPECT_EQ(Rows(events), QStringList({"Show|0.0", "Hide|0.0"}));
    d.Choose("popInitialState", QStringLiteral("Initially Visible"));
    d.Push("btnAdd");
    d.EditCell("lstTimedEvents", 2, 1, QStringLiteral("3"));
    events->CommitEdit(); // the author leaves the cell
    EXPECT_EQ(Rows(events), QStringList({"Hide|0.0", "Show|0.0", "Hide|3.0"}));
    // Selecting -1 clears the selection and disables "-".
    d.Select("lstTimedEvents", -1);
    EXPECT_FALSE(remove->Enabled());
    d.Select("lstTimedEvents", 0);
    EXPECT_TRUE(remove->Enabled());
    // After row 0 is removed the remaining rows are relabelled from the top, so the row with delay
    // 3.0 turns from Hide to Show.
    d.Push("btnRemove");
    EXPECT_EQ(Rows(events), QStringList({"Hide|0.0", "Show|3.0"}));
    EXPECT_EQ(events->ListIndex(), -1);
    EXPECT_FALSE(remove->Enabled());
    // Without a selection the handler removes nothing and only puts the rows in order.
    events->SetCell(1, 0, QStringLiteral("?"));
    w.btnRemove_Action();
    EXPECT_EQ(Rows(events), QStringList({"Hide|0.0", "Show|3.0"}));
    w.Close();
}

TEST_F(ConditionDialogs, TheTimingsDialogShowsStoredEventsAsStoredAndSavesThem) {
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> stored;
        QStringList shown;
        const char* savedState;
        QString savedEvents;
    };
    // Stored events are shown as stored: "5" and "p1" are not reformatted, and the second row
    // stays Show although alternation from Initially Hidden would call it Hide. Saving without
    // changes writes them back unchanged.
    const Case cases[] = {
        {"a new item", {}, {}, "Initially Visible", ""},
        {"events written elsewhere",
         {{"TimingInitialState", "Initially Hidden"}, {"TimingEvents", "Show" + kCell + "5" + kRow + "Show" + kCell + "p1"}},
         {"Show|5", "Show|p1"}, "Initially Hidden", "Show" + kCell + "5" + kRow + "Show" + kCell + "p1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = AddText(QStringLiteral("x"), c.stored);
        ScriptWindow(QStringLiteral("wndTiming"), [&](WindowDriver& d) {
            ExpectOpened(d, QStringLiteral("Item Timings"), QStringLiteral("lstTimedEvents"), c.shown);
            // Return pushes the default button, Save.
            d.PressReturn();
        });
        EXPECT_TRUE(item->EditTiming());
        const DictionaryPtr& s = item->GetSettings();
        EXPECT_EQ(s->Value("TimingInitialState"), QString::fromLatin1(c.savedState));
        EXPECT_EQ(s->Value("TimingEvents"), c.savedEvents);
        EXPECT_EQ(s->Value("WindowTitle"), QStringLiteral("Item Timings"));
    }
}

TEST_F(ConditionDialogs, TimedEventsSetInTheDialogShowAndHideItemsInARun) {
    struct Case {
        const char* initialState;
        QStringList delays;  // typed, one row each
    };
    const Case cases[] = {
        {"Initially Hidden", {"1"}},       // shown after 1 s
        {"Initially Visible", {"2", "3"}}, // hidden after 2 s, shown again after 3 s
        {"Initially Visible", {}},
    };
    for (const Case& c : cases) {
        auto item = AddText(QStringLiteral("x"));
        ScriptWindow(QStringLiteral("wndTiming"), [&](WindowDriver& d) {
            d.Choose("popInitialState", QString::fromLatin1(c.initialState));
            for (const QString& delay : c.delays) {
                d.Push("btnAdd");
                auto* events = d.Window().Get<Listbox>("lstTimedEvents");
                // Each delay goes into the delay cell of the row just added.
                d.EditCell("lstTimedEvents", events->ListCount() - 1, 1, delay);
            }
            d.Push("btnOK");
        });
        ASSERT_TRUE(item->EditTiming());
    }
    // Delays are saved formatted, so "2" becomes "2.0", with Hide then Show because item 1 starts
    // visible.
    EXPECT_EQ(section->Items[1]->GetSettings()->Value("TimingEvents"), "Hide" + kCell + "2.0" + kRow + "Show" + kCell + "3.0");
    RunSection([&](wndQuestionnaire& run) {
        // Each step advances the test clock and then checks all three items. At 1050 ms item 0's 1
        // s show has passed; at 2050 ms item 1's 2 s hide has; at 3050 ms its 3 s show has. So the
        // delays count from the page's start.
        const std::pair<int, QList<bool>> steps[] = {
            {0, {false, true, true}}, {1050, {true, true, true}}, {1000, {true, false, true}}, {1000, {true, true, true}}};
        for (const auto& [wait, visible] : steps) {
            framework::TestClock().AdvanceMilliseconds(wait);
            EXPECT_EQ(QList<bool>({Visible(run, 0), Visible(run, 1), Visible(run, 2)}), visible) << "after " << wait;
        }
    });
}
