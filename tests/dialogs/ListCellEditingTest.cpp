// Every list of the program whose cells an author types into, edited as a person
// edits it: one click into a cell opens it, whether its row was selected or not;
// the author types at an ordinary pace while the windows' timers tick, and Save
// stores what was typed; Tab and Shift+Tab go from cell to cell and on out of the
// list, keeping every cell typed; a cell or row separator pasted into a cell is
// stored as a blank and never splits the stored table.

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "ItemEditorFixture.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Listbox.h"
#include "framework/TestSeams.h"
#include "settings_dialogs/wndPrefs.h"
#include "support/WindowDriver.h"

using itemeditortest::Table;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;

namespace {

using Rows = QList<QStringList>;
using Script = std::function<void(WindowDriver&)>;

// A tenth of a second between keys: the item editors' timers tick after every
// key, the settings window's after every second one.
void Pause() { framework::TestClock().AdvanceMilliseconds(100); }

// Tab, or Shift+Tab, as the keyboard delivers it to the widget with the focus.
void PressTab(WindowDriver& d, bool back = false) {
    QWidget* target = d.Window().focusWidget() != nullptr ? d.Window().focusWidget() : &d.Window();
    if (back)
        QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(target, Qt::Key_Tab);
}

// The name of the control that has the focus; empty when none has it.
QString Focused(WindowDriver& d) {
    for (QWidget* w = d.Window().focusWidget(); w != nullptr; w = w->parentWidget())
        if (const auto* control = dynamic_cast<const framework::Control*>(w)) return control->Name();
    return QString();
}

// The rows a list shows, its cells as typed so far.
Rows Shown(const framework::Listbox& list) {
    Rows rows;
    for (int row = 0; row < list.ListCount(); ++row) rows.append(list.Row(row));
    return rows;
}

// The cell whose editor has the focus, as "row,column"; "none" when no cell's has it.
std::string OpenCell(WindowDriver& d, framework::Listbox& list) {
    for (int row = 0; row < list.ListCount(); ++row)
        for (int column = 0; column < list.ColumnCount(); ++column) {
            QWidget* editor = list.indexWidget(list.model()->index(row, column));
            if (editor != nullptr && editor == d.Window().focusWidget())
                return std::to_string(row) + "," + std::to_string(column);
        }
    return "none";
}

class ListCellEditing : public itemeditortest::ItemEditorTest {
protected:
    void SetUp() override {
        ItemEditorTest::SetUp();
        QDir(Root().Path()).mkpath(QStringLiteral("Survey/Images"));
        for (const char* name : {"cat.png", "dog.png"})
            itemeditortest::WritePicture(doc->location.Child(QStringLiteral("Images")).Child(QString::fromLatin1(name)), 40,
                                         30, Qt::gray);
    }

    // One editable list with two stored rows, in the window that edits it.
    struct Case {
        const char* name;
        const char* list;
        QList<int> editable; // the columns a click opens
        QList<int> plain;    // the columns a click only selects
        int column;          // the column of row 1 typed into
        QString typed;       // text the author types there
        // Opens the window on the stored rows and runs script in it, with the list in view.
        std::function<bool(Script)> edit;
        // The list's stored text, and what it is to be once its typed cell holds cell.
        std::function<QString()> stored;
        std::function<QString(const QString& cell)> storedWith;
        // The stored text once the list shows rows.
        std::function<QString(const Rows& rows)> storedOf;
        // The controls before and after the list in the window's tab order.
        const char* before;
        const char* after;
        // What the author types into a cell when filling the list by keyboard.
        std::function<QString(int row, int column)> typedAt = [](int row, int column) {
            return QStringLiteral("r%1c%2").arg(row).arg(column);
        };
    };

    // c, with what the author types into its cells when filling it by keyboard.
    static Case Typing(Case c, std::function<QString(int row, int column)> typedAt) {
        c.typedAt = std::move(typedAt);
        return c;
    }

    // Row 1 of rows with cell in column.
    static Rows With(Rows rows, int column, const QString& cell) {
        rows[1][column] = cell;
        return rows;
    }

    Case ItemEditor(const char* kind, QList<std::pair<QString, QString>> settings, const Rows& rows, QList<int> editable,
                    QList<int> plain, const char* before, const char* after) {
        auto item = std::make_shared<std::shared_ptr<qItem>>();
        settings += {{QStringLiteral("ColumnName"), QStringLiteral("answer")},
                     {QStringLiteral("RecordResponse"), QStringLiteral("TRUE")},
                     {QStringLiteral("Options"), Table(rows)}};
        const int column = editable.first();
        return {kind,
                "lstOptions",
                editable,
                plain,
                column,
                QStringLiteral("Novels"),
                [this, kind, settings, item](Script script) {
                    *item = Stored(QString::fromLatin1(kind), settings);
                    return Edit(**item, std::move(script));
                },
                [item] { return (*item)->GetSettings()->Value(QStringLiteral("Options")); },
                [rows, column](const QString& cell) { return Table(With(rows, column, cell)); },
                Table,
                before,
                after};
    }

    // A text item whose conditions or timing are edited.
    Case ItemSettings(const char* window, const char* list, const char* key, const Rows& rows, QList<int> editable,
                      QList<int> plain, const QString& typed, std::function<QString(const QString&)> kept,
                      const char* before, const char* after) {
        auto item = std::make_shared<std::shared_ptr<qItem>>();
        const int column = editable.first();
        return {window,
                list,
                editable,
                plain,
                column,
                typed,
                [this, window, key, rows, item](Script script) {
                    *item = Stored(QStringLiteral("Text"), {{QStringLiteral("Text"), QStringLiteral("Hello")},
                                                            {QStringLiteral("ColumnName"), QString()},
                                                            {QStringLiteral("RecordResponse"), QStringLiteral("FALSE")},
                                                            {QString::fromLatin1(key), Table(rows)}});
                    ScriptWindow(QString::fromLatin1(window), std::move(script));
                    return QString::fromLatin1(window) == QLatin1String("wndTiming") ? (*item)->EditTiming()
                                                                                     : (*item)->EditConditions();
                },
                [item, key] { return (*item)->GetSettings()->Value(QString::fromLatin1(key)); },
                [rows, column, kept](const QString& cell) { return Table(With(rows, column, kept(cell))); },
                Table,
                before,
                after};
    }

    // The questionnaire settings window on the page of its list.
    Case Preferences(const char* list, const char* key, const Rows& rows, QList<int> editable, QList<int> plain,
                     int page, Script show, std::function<QString(const QString&)> storedWith,
                     std::function<QString(const Rows&)> storedOf, const char* before, const char* after) {
        return {list,
                list,
                editable,
                plain,
                editable.first(),
                QStringLiteral("Novels"),
                [this, key, rows, page, show](Script script) {
                    doc->Settings->SetValue(QString::fromLatin1(key), Table(rows));
                    ScriptWindow(QStringLiteral("wndPrefs"), [page, show, script](WindowDriver& d) {
                        d.Tab(QStringLiteral("TabPanel1"), page);
                        if (show) show(d);
                        script(d);
                    });
                    return doc->Edit();
                },
                [this, key] { return doc->Settings->Value(QString::fromLatin1(key)); },
                std::move(storedWith),
                std::move(storedOf),
                before,
                after};
    }

    QList<Case> Cases() {
        const auto same = [](const QString& cell) { return cell; };
        const Rows conditions = {{"age", "<", "30"}, {"sex", "=", "f"}};
        const Rows variables = {{"colour", "red,1;blue,1;"}, {"size", "big,1;"}};
        Rows online;
        for (const wndPrefs::OnlineSetting& s : wndPrefs::DefaultOnlineRows()) online.append({s.name, s.value});
        // The values text of the first variable once its values list shows rows.
        const auto values = [variables](const Rows& shown) {
            Rows rows = variables;
            rows[0][1].clear();
            for (const QStringList& row : shown) rows[0][1] += row[0] + "," + row[1] + ";";
            return Table(rows);
        };
        return {
            ItemEditor("Multiple-Choice Question", {{"questiontext", "How do you read?"}}, {{"Paper", "1"}, {"Screen", "2"}},
                       {0, 1}, {}, "edtQuestion", "btnAdd"),
            ItemEditor("Pick All That Apply Question", {{"questiontext", "Which?"}},
                       {{"answer_", "1", "Dog", ""}, {"answer_", "2", "Cat", ""}}, {2, 1}, {0}, "edtQuestion", "btnAdd"),
            ItemEditor("Keystroke Response", {}, {{"a", "None"}, {"b", "None"}}, {0, 1}, {}, "edtColumnName",
                       "chkContinueAfterKeystroke"),
            ItemEditor("Pick Image Question", {{"questiontext", "Which?"}}, {{"cat.png", "1", "Cat"}, {"dog.png", "2", "Dog"}},
                       {2, 1}, {0}, "edtQuestion", "btnAdd"),
            ItemSettings("wndConditions", "lstConditions", "Conditions", conditions, {0, 2}, {}, QStringLiteral("Novels"),
                         same, "popOneAll", "btnOK"),
            // A delay is kept as the seconds it begins with, to a tenth: the typed and the pasted one read 12.6.
            Typing(ItemSettings("wndTiming", "lstTimedEvents", "TimingEvents", {{"Hide", "1.0"}, {"Show", "2.0"}}, {1}, {0},
                                QStringLiteral("12.56"), [](const QString&) { return QStringLiteral("12.6"); },
                                "popInitialState", "btnOK"),
                   [](int row, int) { return QStringLiteral("%1.5").arg(row + 3); }),
            {"wndSection", "Conditions", {0, 2}, {}, 0, QStringLiteral("Novels"),
             [this, conditions](Script script) {
                 section->GetSettings()->SetValue(QStringLiteral("Conditions"), Table(conditions));
                 ScriptWindow(QStringLiteral("wndSection"), [script](WindowDriver& d) {
                     d.Tab(QStringLiteral("tabPropertySet"), 0);
                     script(d);
                 });
                 return section->Edit();
             },
             [this] { return section->GetSettings()->Value(QStringLiteral("Conditions")); },
             [conditions](const QString& cell) { return Table(With(conditions, 0, cell)); }, Table, "popOneAll", "btnAdd"},
            Preferences("RandomVariables", "RandomVariables", variables, {0}, {}, 2, nullptr,
                        [variables](const QString& cell) { return Table(With(variables, 0, cell)); }, Table, "TabPanel1",
                        "btnAddVariable"),
            // The values of the variable clicked; a value keeps no "," or ";", a weight is a number.
            Typing(Preferences("lstValues", "RandomVariables", variables, {0, 1}, {}, 2,
                               [](WindowDriver& d) { d.ClickCell(QStringLiteral("RandomVariables"), 0, 0); },
                               [variables](const QString& cell) {
                                   Rows rows = variables;
                                   rows[0][1] = "red,1;" + QString(cell).remove(QLatin1Char(',')).remove(QLatin1Char(';'))
                                                + ",1;";
                                   return Table(rows);
                               },
                               values, "btnDeleteVariable", "btnAddValue"),
                   [](int row, int column) {
                       return column == 1 ? QString::number(row + 3) : QStringLiteral("r%1c%2").arg(row).arg(column);
                   }),
            Preferences("lstWebSettings", "OnlineSettings", online, {1}, {0}, 3, nullptr,
                        [online](const QString& cell) { return Table(With(online, 1, cell)); }, Table, "TabPanel1", "btnOK"),
        };
    }
};

TEST_F(ListCellEditing, OneClickOpensAnEditableCellOfARowNotSelected) {
    for (const Case& c : Cases()) {
        for (int column : c.editable + c.plain) {
            SCOPED_TRACE(std::string(c.name) + " column " + std::to_string(column));
            c.edit([&](WindowDriver& d) {
                auto* list = d.Window().Get<framework::Listbox>(QString::fromLatin1(c.list));
                ASSERT_EQ(list->ListIndex(), -1);
                d.ClickCell(QString::fromLatin1(c.list), 1, column);
                EXPECT_EQ(list->Editing(), c.editable.contains(column));
                EXPECT_EQ(list->ListIndex(), 1);
                d.Push(QStringLiteral("btnDiscard"));
            });
        }
    }
}

// A click into any cell leaves the list where it stands: the columns fit the
// list, so no cell lies partly beyond its right edge for the click to bring into
// view by scrolling every row's first letters out of it ("ption", "ntitled").
TEST_F(ListCellEditing, AClickIntoACellNeverScrollsTheListSideways) {
    for (const Case& c : Cases()) {
        for (int column : c.editable + c.plain) {
            SCOPED_TRACE(std::string(c.name) + " column " + std::to_string(column));
            c.edit([&](WindowDriver& d) {
                auto* list = d.Window().Get<framework::Listbox>(QString::fromLatin1(c.list));
                EXPECT_LE(list->header()->length(), list->viewport()->width());
                d.ClickCell(QString::fromLatin1(c.list), 1, column);
                Pause();
                EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
                EXPECT_EQ(list->header()->offset(), 0);
                d.Push(QStringLiteral("btnDiscard"));
            });
        }
    }
}

TEST_F(ListCellEditing, TextTypedAtAnOrdinaryPaceWhileTheTimersTickIsSaved) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.edit([&](WindowDriver& d) {
            auto* list = d.Window().Get<framework::Listbox>(QString::fromLatin1(c.list));
            d.ClickCell(QString::fromLatin1(c.list), 1, c.column);
            Pause();
            d.TypeKeys(c.typed, Pause);
            EXPECT_TRUE(list->Editing());
            EXPECT_EQ(list->Cell(1, c.column), c.typed); // read as typed so far
            d.Push(QStringLiteral("btnOK"));
        }));
        EXPECT_EQ(c.stored(), c.storedWith(c.typed));
    }
}

TEST_F(ListCellEditing, SeparatorsPastedIntoACellAreSavedAsBlanks) {
    const QString pasted = QStringLiteral("12.56 Paper") + QChar(5) + "Screen" + QChar(4) + "Both";
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.edit([&](WindowDriver& d) {
            d.ClickCell(QString::fromLatin1(c.list), 1, c.column);
            d.Paste(pasted);
            Pause();
            d.Push(QStringLiteral("btnOK"));
        }));
        EXPECT_EQ(c.stored(), c.storedWith(QStringLiteral("12.56 Paper Screen Both")));
    }
}

// A list filled by keyboard: a click into its first editable cell, then text and
// Tab for every editable cell in turn, row by row and in each row from left to
// right; or from its last editable cell back to its first with Shift+Tab. Each
// Tab stores the cell left and opens the next one with its text selected, so the
// keys that follow replace only that cell's text; past the last cell the focus
// goes on to the next control of the window, and Save stores everything typed.
TEST_F(ListCellEditing, TabAndShiftTabStoreEachCellAndOpenTheNextThenLeaveTheList) {
    for (const bool back : {false, true}) {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(std::string(c.name) + (back ? " Shift+Tab" : " Tab"));
            Rows typed;
            EXPECT_TRUE(c.edit([&](WindowDriver& d) {
                auto* list = d.Window().Get<framework::Listbox>(QString::fromLatin1(c.list));
                typed = Shown(*list);
                QList<int> columns = c.editable;
                std::sort(columns.begin(), columns.end());
                QList<std::pair<int, int>> cells;
                for (int row = 0; row < list->ListCount(); ++row)
                    for (int column : columns) cells.append({row, column});
                if (back) std::reverse(cells.begin(), cells.end());
                d.ClickCell(QString::fromLatin1(c.list), cells.first().first, cells.first().second);
                Pause();
                for (const auto& [row, column] : cells) {
                    EXPECT_EQ(OpenCell(d, *list), std::to_string(row) + "," + std::to_string(column));
                    typed[row][column] = c.typedAt(row, column);
                    d.TypeKeys(typed[row][column], Pause);
                    PressTab(d, back);
                    Pause();
                }
                EXPECT_FALSE(list->Editing());
                EXPECT_EQ(Focused(d).toStdString(), back ? c.before : c.after);
                EXPECT_EQ(Shown(*list), typed);
                d.Push(QStringLiteral("btnOK"));
            }));
            EXPECT_EQ(c.stored(), c.storedOf(typed));
        }
    }
}

// A weight that is no number is stored as 0 as the cell is left, which closes its
// editor before Tab is handled; Tab goes on all the same.
TEST_F(ListCellEditing, TabGoesOnFromACellThatItsHandlerRewrote) {
    doc->Settings->SetValue(QStringLiteral("RandomVariables"), Table({{"colour", "red,1;blue,1;"}}));
    ScriptWindow(QStringLiteral("wndPrefs"), [](WindowDriver& d) {
        d.Tab(QStringLiteral("TabPanel1"), 2);
        d.ClickCell(QStringLiteral("RandomVariables"), 0, 0);
        d.ClickCell(QStringLiteral("lstValues"), 0, 1);
        d.TypeKeys(QStringLiteral("lots"), Pause);
        PressTab(d);
        EXPECT_EQ(OpenCell(d, *d.Window().Get<framework::Listbox>(QStringLiteral("lstValues"))), "1,0");
        d.TypeKeys(QStringLiteral("green"), Pause);
        d.Push(QStringLiteral("btnOK"));
    });
    EXPECT_TRUE(doc->Edit());
    EXPECT_EQ(doc->Settings->Value(QStringLiteral("RandomVariables")), Table({{"colour", "red,0;green,1;"}}));
}

// A new multiple-choice question whose options are typed in: Add, Add, a click
// into the first option, and then only keys.
TEST_F(ListCellEditing, OptionsTypedWithTabBetweenTheCellsAreSavedAsTyped) {
    const std::shared_ptr<qItem> item = Create(QStringLiteral("Multiple-Choice Question"), [](WindowDriver& d) {
        d.Type(QStringLiteral("edtColumnName"), QStringLiteral("agree"));
        d.Type(QStringLiteral("edtQuestion"), QStringLiteral("Do you agree?"));
        d.Push(QStringLiteral("btnAdd"));
        d.Push(QStringLiteral("btnAdd"));
        d.ClickCell(QStringLiteral("lstOptions"), 0, 0);
        for (const char* keys : {"Yes", "\t", "1", "\t", "No", "\t", "0", "\t"}) {
            if (QLatin1String(keys) == QLatin1String("\t"))
                PressTab(d);
            else
                d.TypeKeys(QString::fromLatin1(keys), Pause);
            Pause();
        }
        EXPECT_EQ(Focused(d), QStringLiteral("btnAdd"));
        d.Push(QStringLiteral("btnOK"));
    });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSettings()->Value(QStringLiteral("Options")), Table({{"Yes", "1"}, {"No", "0"}}));
}

} // namespace
