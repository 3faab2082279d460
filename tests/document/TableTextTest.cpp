/*
 * Checks the text form of a list-box table that DictionaryUtils writes and reads: cells are
 * separated by character 4 and rows by character 5, with the headings as the first row only when
 * the list saves them. Each test builds a ListBoxTable from a ListShape with Make and compares
 * what DictionaryUtils writes, or what it reads back into the list, through HeadingsOf and RowsOf.
 * The cases cover writing, reading, cells past the list's columns, a full round trip, a null list,
 * and cell and row lookups done on the text alone.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <utility>

#include "document/DictionaryUtils.h"
#include "framework/ListBoxTable.h"
#include "framework/RuntimeException.h"
#include "support/TestSupport.h"

namespace {

using framework::ListBoxTable;

// Decodes the literals as UTF-8, so the accented and four-byte characters of the round-trip case
// reach the QString intact.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The defaults give one column, headings not saved, a fixed column count and no rows, so a brace
// list such as {2, true} means two columns with saved headings.
struct ListShape {
    ListShape(int columns = 1, bool saveHeadings = false, bool variableColumns = false, QStringList headings = {},
             QList<QStringList> rows = {})
        : columns(columns), saveHeadings(saveHeadings), variableColumns(variableColumns),
          headings(std::move(headings)), rows(std::move(rows)) {}
    int columns;
    bool saveHeadings;
    bool variableColumns;
    QStringList headings;
    QList<QStringList> rows;
};

// The column count is fixed at construction, before the flags, headings and rows are applied;
// headings are set only for the columns the shape names.
ListBoxTable Make(const ListShape& shape) {
    ListBoxTable lb(shape.columns);
    lb.SetSaveHeadings(shape.saveHeadings);
    lb.SetVariableColumnCount(shape.variableColumns);
    for (int c = 0; c < shape.headings.size(); ++c) lb.SetHeading(c, shape.headings[c]);
    for (const QStringList& row : shape.rows) lb.AddCells(row);
    return lb;
}

// Reads one heading per current column, so a list of three columns always yields three headings,
// empty where none was set.
QStringList HeadingsOf(const ListBoxTable& lb) {
    QStringList out;
    for (int c = 0; c < lb.ColumnCount(); ++c) out.append(lb.Heading(c));
    return out;
}

// Reads each row across ColumnCount, so missing cells show as empty and cells kept past the last
// column are not seen here.
QList<QStringList> RowsOf(const ListBoxTable& lb) {
    QList<QStringList> out;
    for (int r = 0; r < lb.ListCount(); ++r) {
        QStringList row;
        for (int c = 0; c < lb.ColumnCount(); ++c) row.append(lb.Cell(r, c));
        out.append(row);
    }
    return out;
}

TEST(TableText, WritesRowsAndCellsWithSeparators) {
    // No row separator follows the last row, so one row of three empty cells is two cell
    // separators, and two empty one-column rows are a single row separator.
    const struct { ListShape list; const char* text; } cases[] = {
        {{2, false, false, {}, {{"a", "b"}, {"c", "d"}}}, "a\004b\005c\004d"},
        {{2, true, false, {"H1", "H2"}, {{"a", "b"}, {"c", "d"}}}, "H1\004H2\005a\004b\005c\004d"},
        {{2, false, false, {"H1", "H2"}, {{"a", "b"}}}, "a\004b"},            // headings only when saved
        {{2, false, false, {}, {}}, ""},
        {{2, true, false, {"H1", "H2"}, {}}, "H1\004H2"},                     // no separator without data rows
        {{3, false, false, {}, {{"", "", ""}}}, "\004\004"},
        {{3, false, false, {}, {{"x"}, {"", "y"}}}, "x\004\004\005\004y\004"},
        {{1, false, false, {}, {{"one"}, {"two"}, {"three"}}}, "one\005two\005three"},
        {{1, false, false, {}, {{""}, {""}}}, "\005"},
        {{2, false, true, {}, {{"=", "\\t"}}}, "=\004\\t"},                   // nothing is escaped
    };
    for (const auto& c : cases) {
        const ListBoxTable lb = Make(c.list);
        // The raw text is streamed with a failure so the case that failed can be found.
        EXPECT_EQ(DictionaryUtils::ListBoxToString(&lb), Q(c.text)) << c.text;
    }
}

// A variable list takes its column count from the first row, or from the headings row when
// headings are saved: "a,b,c / d / e,f,g,h" read into a one-column variable list gives three
// columns, and h is kept past them. A fixed list keeps its count whatever the text holds.
TEST(TableText, ReadsIntoTheListsColumns) {
    const struct {
        const char* text;
        ListShape list;                 // the list before reading
        int columns;                   // expected afterwards
        QStringList headings;
        QList<QStringList> rows;
    } cases[] = {
        {"a\004b\005c\004d", {2}, 2, {"", ""}, {{"a", "b"}, {"c", "d"}}},
        {"", {2, false, false, {}, {{"old", "row"}}}, 2, {"", ""}, {}},
        {"a\004b", {3}, 3, {"", "", ""}, {{"a", "b", ""}}},                    // missing cells stay empty
        {"a\004b\004c\004d", {3}, 3, {"", "", ""}, {{"a", "b", "c"}}},         // surplus cells are ignored
        {"\004\004", {3}, 3, {"", "", ""}, {{"", "", ""}}},
        {"\005", {1}, 1, {""}, {{""}, {""}}},
        {"x\005", {2}, 2, {"", ""}, {{"x", ""}, {"", ""}}},
        {"H1\004H2\005a\004b", {2, true}, 2, {"H1", "H2"}, {{"a", "b"}}},
        {"H1\004H2", {2, true}, 2, {"H1", "H2"}, {}},
        {"H1\004H2\005", {2, true}, 2, {"H1", "H2"}, {{"", ""}}},              // a trailing separator is an empty row
        {"H1\005a", {2, true, false, {"old1", "old2"}}, 2, {"H1", ""}, {{"a", ""}}},
        {"a\004b\004c\005d\005e\004f\004g\004h", {1, false, true}, 3, {"", "", ""},
         {{"a", "b", "c"}, {"d", "", ""}, {"e", "f", "g"}}},
        {"H1\004H2\004H3\005a", {5, true, true}, 3, {"H1", "H2", "H3"}, {{"a", "", ""}}},
        {"\005a\004b", {4, false, true}, 1, {""}, {{""}, {"a"}}},               // an empty first row is one cell
        {"", {4, false, true}, 4, {"", "", "", ""}, {}},                        // the empty text keeps the count
    };
    for (const auto& c : cases) {
        ListBoxTable lb = Make(c.list);
        DictionaryUtils::StringToListBox(Q(c.text), &lb);
        EXPECT_EQ(lb.ColumnCount(), c.columns) << c.text;
        EXPECT_EQ(HeadingsOf(lb), c.headings) << c.text;
        EXPECT_EQ(RowsOf(lb), c.rows) << c.text;
    }
}

// A table read into a list and written from it again is the same text, however
// wide its rows: the cells past the list's columns stay with their row.
TEST(TableText, CellsPastTheListsColumnsAreKeptWithTheirRow) {
    // One "h", then kMaxListColumns + 50 cell separators, then "z": a row of kMaxListColumns + 51
    // cells, more than any list can hold, so the variable list stops at kMaxListColumns and the
    // remaining cells have to come back when the list is written.
    const QString wide = QStringLiteral("h") + QString(framework::kMaxListColumns + 50, QChar(4)) + "z";
    const struct {
        const char* what;
        ListShape list;
        QString text;
        int columns;
    } cases[] = {
        {"wider than a list, headings saved", {1, true, true}, wide + QChar(5) + "a" + wide + QChar(5) + wide,
         framework::kMaxListColumns},
        {"a data row wider than the headings", {1, true, true}, Q("H1\004H2\005a\004b\004c\004\005d\004e"), 2},
        {"a row wider than a list of fixed columns", {3, false, false}, Q("a\004=\0041\004extra\004\005b\004<\0042"), 3},
        {"an empty cell past the last column", {2, false, false}, Q("a\004b\004\005c\004d\004\004"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListBoxTable lb = Make(c.list);
        DictionaryUtils::StringToListBox(c.text, &lb);
        EXPECT_EQ(lb.ColumnCount(), c.columns);
        // Writing must give back exactly the text that was read, surplus cells included.
        EXPECT_EQ(DictionaryUtils::ListBoxToString(&lb), c.text);
    }

    // A row keeps its own: reading another text, or a new column count, drops what was kept.
    ListBoxTable lb = Make({2, true, true});
    // With headings saved and variable columns, this headings-only text sets the count to 3.
    DictionaryUtils::StringToListBox(Q("H1\004H2\004H3"), &lb);
    EXPECT_EQ(lb.ColumnCount(), 3);
    // Read again, the headings row "a,b" sets the count to 2; the data row c,d,e keeps "\004e",
    // its separator included, as the surplus of row 0.
    DictionaryUtils::StringToListBox(Q("a\004b\005c\004d\004e"), &lb);
    EXPECT_EQ(lb.Surplus(0), Q("\004e"));
    EXPECT_EQ(DictionaryUtils::ListBoxToString(&lb), Q("a\004b\005c\004d\004e"));
    // A new column count drops the surplus: each row is then written with three cells, the third
    // one empty.
    lb.SetColumnCount(3);
    EXPECT_EQ(DictionaryUtils::ListBoxToString(&lb), Q("a\004b\004\005c\004d\004"));
}

TEST(TableText, RoundTripThroughAList) {
    const ListShape lists[] = {
        {2, false, false, {}, {{"a", "b"}, {"c", "d"}}},
        {3, false, false, {}, {{"", "", ""}, {"x", "", "z"}}},
        {1, false, false, {}, {{"only"}}},
        {2, true, false, {"Name", "Value"}, {{"red", "1"}, {"", ""}, {"blue", "=2"}}},
        {3, true, true, {"Word", "", "Colour"}, {}},
        {2, true, true, {"H1", "H2"}, {{Q("caf\xC3\xA9 \\t \"q\""), Q("\xF0\x9F\x98\x80")}}},
        {4, false, true, {}, {{"a", "b", "c", "d"}, {"e", "", "", ""}}},
    };
    for (const ListShape& shape : lists) {
        const ListBoxTable source = Make(shape);
        const QString text = DictionaryUtils::ListBoxToString(&source);
        // A variable target starts at one column, so its count must come from the text alone.
        ListBoxTable target(shape.variableColumns ? 1 : shape.columns);
        target.SetSaveHeadings(shape.saveHeadings);
        target.SetVariableColumnCount(shape.variableColumns);
        DictionaryUtils::StringToListBox(text, &target);
        EXPECT_EQ(target.ColumnCount(), shape.columns) << text.toStdString();
        if (shape.saveHeadings) {
            EXPECT_EQ(HeadingsOf(target), HeadingsOf(source)) << text.toStdString();
        }
        EXPECT_EQ(RowsOf(target), RowsOf(source)) << text.toStdString();
        EXPECT_EQ(DictionaryUtils::ListBoxToString(&target), text);
        // The row count read from the text includes the headings row when headings are saved.
        EXPECT_EQ(DictionaryUtils::ListBoxRowCount(text), source.ListCount() + (shape.saveHeadings ? 1 : 0));
    }
}

TEST(TableText, NilListIsANilObjectError) {
    // Both directions throw on a null list rather than returning an empty result.
    EXPECT_THROW(DictionaryUtils::ListBoxToString(nullptr), framework::NilObjectException);
    EXPECT_THROW(DictionaryUtils::StringToListBox(QStringLiteral("a"), nullptr), framework::NilObjectException);
}

TEST(TableText, CellAndRowCountReadTheTextWithoutAList) {
    const QString text = Q("H1\004H2\005a\004b\005c");
    // Rows and columns are counted from 1; a row or column that is out of range, zero or negative
    // yields an empty string rather than an error.
    const struct { int row, col; const char* expected; } cells[] = {
        {1, 1, "H1"}, {1, 2, "H2"}, {2, 1, "a"}, {2, 2, "b"}, {3, 1, "c"},
        {3, 2, ""}, {4, 1, ""}, {1, 3, ""}, {0, 1, ""}, {1, 0, ""}, {-1, -1, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(DictionaryUtils::ListBoxCell(text, c.row, c.col), Q(c.expected)) << c.row << "," << c.col;
    EXPECT_EQ(DictionaryUtils::ListBoxCell(QString(), 1, 1), "");
    // Empty cells and rows, at the ends and between.
    const QString gaps = Q("\004x\005\005y\004\005");
    const struct { int row, col; const char* expected; } gapCells[] = {
        {1, 1, ""}, {1, 2, "x"}, {2, 1, ""}, {3, 1, "y"}, {3, 2, ""}, {3, 3, ""}, {4, 1, ""}, {5, 1, ""},
    };
    for (const auto& c : gapCells)
        EXPECT_EQ(DictionaryUtils::ListBoxCell(gaps, c.row, c.col), Q(c.expected)) << c.row << "," << c.col;

    // The text is split on the row separator, so a non-empty text has one more row than it has
    // separators and the empty text has none.
    const struct { const char* text; int rows; } counts[] = {
        {"", 0}, {"a", 1}, {"\004", 1}, {"a\005b", 2}, {"a\005", 2}, {"\005\005", 3}, {"H1\004H2\005", 2},
    };
    for (const auto& c : counts) EXPECT_EQ(DictionaryUtils::ListBoxRowCount(Q(c.text)), c.rows) << c.text;
}

} // namespace
