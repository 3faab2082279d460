// Every list of the program whose cells an author types into, edited as a person
// edits it: one click into a cell opens it, whether its row was selected or not;
// the author types at an ordinary pace while the windows' timers tick, and Save
// stores what was typed; a cell or row separator pasted into a cell is stored as
// a blank and never splits the stored table.

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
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
    };

    // Row 1 of rows with cell in column.
    static Rows With(Rows rows, int column, const QString& cell) {
        rows[1][column] = cell;
        return rows;
    }

    Case ItemEditor(const char* kind, QList<std::pair<QString, QString>> settings, const Rows& rows, QList<int> editable,
                    QList<int> plain) {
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
                [rows, column](const QString& cell) { return Table(With(rows, column, cell)); }};
    }

    // A text item whose conditions or timing are edited.
    Case ItemSettings(const char* window, const char* list, const char* key, const Rows& rows, QList<int> editable,
                      QList<int> plain, const QString& typed, std::function<QString(const QString&)> kept) {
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
                [rows, column, kept](const QString& cell) { return Table(With(rows, column, kept(cell))); }};
    }

    // The questionnaire settings window on the page of its list.
    Case Preferences(const char* list, const char* key, const Rows& rows, QList<int> editable, QList<int> plain,
                     int page, Script show, std::function<QString(const QString&)> storedWith) {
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
                std::move(storedWith)};
    }

    QList<Case> Cases() {
        const auto same = [](const QString& cell) { return cell; };
        const Rows conditions = {{"age", "<", "30"}, {"sex", "=", "f"}};
        const Rows variables = {{"colour", "red,1;blue,1;"}, {"size", "big,1;"}};
        Rows online;
        for (const wndPrefs::OnlineSetting& s : wndPrefs::DefaultOnlineRows()) online.append({s.name, s.value});
        return {
            ItemEditor("Multiple-Choice Question", {{"questiontext", "How do you read?"}}, {{"Paper", "1"}, {"Screen", "2"}},
                       {0, 1}, {}),
            ItemEditor("Pick All That Apply Question", {{"questiontext", "Which?"}},
                       {{"answer_", "1", "Dog", ""}, {"answer_", "2", "Cat", ""}}, {2, 1}, {0}),
            ItemEditor("Keystroke Response", {}, {{"a", "None"}, {"b", "None"}}, {0, 1}, {}),
            ItemEditor("Pick Image Question", {{"questiontext", "Which?"}}, {{"cat.png", "1", "Cat"}, {"dog.png", "2", "Dog"}},
                       {2, 1}, {0}),
            ItemSettings("wndConditions", "lstConditions", "Conditions", conditions, {0, 2}, {}, QStringLiteral("Novels"),
                         same),
            // A delay is kept as the seconds it begins with, to a tenth: the typed and the pasted one read 12.6.
            ItemSettings("wndTiming", "lstTimedEvents", "TimingEvents", {{"Hide", "1.0"}, {"Show", "2.0"}}, {1}, {0},
                         QStringLiteral("12.56"), [](const QString&) { return QStringLiteral("12.6"); }),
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
             [conditions](const QString& cell) { return Table(With(conditions, 0, cell)); }},
            Preferences("RandomVariables", "RandomVariables", variables, {0}, {}, 2, nullptr,
                        [variables](const QString& cell) { return Table(With(variables, 0, cell)); }),
            // The values of the variable clicked; a value keeps no "," or ";".
            Preferences("lstValues", "RandomVariables", variables, {0, 1}, {}, 2,
                        [](WindowDriver& d) { d.ClickCell(QStringLiteral("RandomVariables"), 0, 0); },
                        [variables](const QString& cell) {
                            Rows rows = variables;
                            rows[0][1] = "red,1;" + QString(cell).remove(QLatin1Char(',')).remove(QLatin1Char(';')) + ",1;";
                            return Table(rows);
                        }),
            Preferences("lstWebSettings", "OnlineSettings", online, {1}, {0}, 3, nullptr,
                        [online](const QString& cell) { return Table(With(online, 1, cell)); }),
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

} // namespace
