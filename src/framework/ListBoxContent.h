#pragma once

#include <QString>

namespace framework {

// The most columns a list has. Table text with more cells to a row fills that
// many columns; the cells past them are kept with their row (Surplus), so that a
// table read into a list and written from it again loses no cell.
inline constexpr int kMaxListColumns = 1024;

// The contents of a list box as the document layer sees them: columns, rows of
// cells and column headings, without any widget. Rows and columns count from 0.
// The list-box control implements it, and so does the in-memory ListBoxTable.
class ListBoxContent {
public:
    virtual ~ListBoxContent() = default;

    virtual int ColumnCount() const = 0;
    virtual void SetColumnCount(int count) = 0;

    // Number of rows.
    virtual int ListCount() const = 0;

    virtual QString Cell(int row, int column) const = 0;
    virtual void SetCell(int row, int column, const QString& text) = 0;

    virtual QString Heading(int column) const = 0;
    virtual void SetHeading(int column, const QString& text) = 0;

    // Adds a new last row whose first cell holds firstCell and whose other cells are empty.
    virtual void AddRow(const QString& firstCell) = 0;
    virtual void DeleteAllRows() = 0;

    // What a row of table text held past the list's last column, kept as read
    // (from the separator before the first cell not in the list) and written
    // back after the row's cells; row -1 is the heading row. Empty for a row
    // that held no more cells than the list has columns. It stays with its row;
    // a change of the column count drops every row's.
    virtual QString Surplus(int row) const = 0;
    virtual void SetSurplus(int row, const QString& text) = 0;

    // Design flags. SaveHeadings: the list's table text begins with a row of its
    // column headings, when written and when read. VariableColumnCount: when filled
    // from table text, the list takes its column count from the text's first row.
    // Ordinary lists have neither.
    virtual bool SaveHeadings() const { return false; }
    virtual bool VariableColumnCount() const { return false; }
};

} // namespace framework
