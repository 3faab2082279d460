#pragma once

#include <QString>

namespace framework {

// The most columns a list has; table text with more cells to a row is cut there.
inline constexpr int kMaxListColumns = 256;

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

    // Design flags. SaveHeadings: the list's table text begins with a row of its
    // column headings, when written and when read. VariableColumnCount: when filled
    // from table text, the list takes its column count from the text's first row.
    // Ordinary lists have neither.
    virtual bool SaveHeadings() const { return false; }
    virtual bool VariableColumnCount() const { return false; }
};

} // namespace framework
