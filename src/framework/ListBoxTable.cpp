/*
 * Holds list contents in memory: the size of headings_ is the column count, and rows_ and surplus_
 * run in parallel, one entry per row. Every column-count change resizes the headings and each row
 * and drops all surplus. Cell, heading and row accessors check indexes and throw
 * OutOfBoundsException.
 */
#include "framework/ListBoxTable.h"

#include "framework/RuntimeException.h"

namespace framework {

namespace {

// Cuts or pads with empty strings; a 3-cell list resized to 5 gains two empty cells.
void Resize(QStringList& cells, int count) {
    if (cells.size() > count) cells.resize(count);
    while (cells.size() < count) cells.append(QString());
}

} // namespace

ListBoxTable::ListBoxTable(int columnCount) { SetColumnCount(columnCount); }

void ListBoxTable::SetColumnCount(int count) {
    count = qBound(1, count, kMaxListColumns);
    // Compared before resizing, because ColumnCount reads the size of headings_.
    if (count != ColumnCount()) {
        headingSurplus_.clear();
        for (QString& cells : surplus_) cells.clear();
    }
    Resize(headings_, count);
    for (QStringList& row : rows_) Resize(row, count);
}

QString ListBoxTable::Surplus(int row) const {
    // Row -1 is handled first because CheckRow would throw for it.
    if (row == -1) return headingSurplus_;
    CheckRow(row);
    return surplus_[row];
}

void ListBoxTable::SetSurplus(int row, const QString& text) {
    if (row == -1) {
        headingSurplus_ = text;
        return;
    }
    CheckRow(row);
    surplus_[row] = text;
}

void ListBoxTable::CheckColumn(int column) const {
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsException(QStringLiteral("List column %1 out of bounds").arg(column));
}

void ListBoxTable::CheckRow(int row) const {
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException(QStringLiteral("List row %1 out of bounds").arg(row));
}

QString ListBoxTable::Cell(int row, int column) const {
    CheckRow(row);
    CheckColumn(column);
    return rows_[row][column];
}

void ListBoxTable::SetCell(int row, int column, const QString& text) {
    CheckRow(row);
    CheckColumn(column);
    rows_[row][column] = text;
}

QString ListBoxTable::Heading(int column) const {
    CheckColumn(column);
    return headings_[column];
}

void ListBoxTable::SetHeading(int column, const QString& text) {
    CheckColumn(column);
    headings_[column] = text;
}

void ListBoxTable::AddRow(const QString& firstCell) {
    QStringList row;
    Resize(row, ColumnCount());
    // Index 0 always exists, since the column count is at least 1.
    row[0] = firstCell;
    rows_.append(row);
    // Keeps surplus_ the same length as rows_.
    surplus_.append(QString());
}

void ListBoxTable::AddCells(const QStringList& cells) {
    QStringList row = cells;
    Resize(row, ColumnCount());
    rows_.append(row);
    surplus_.append(QString());
}

} // namespace framework
