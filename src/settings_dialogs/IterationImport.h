#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "framework/FolderItem.h"

namespace framework {
class ListBoxContent;
}

// Iteration data taken from a tab-separated text file, for the section editor's
// "Load Data..." button.
//
// Lines end in CR LF, CR or LF, mixed freely; a line with no character at all is
// skipped, every other line gives one row. Cells are separated by TAB and taken as
// they are (no quoting, no trimming); the widest line gives the column count and
// shorter rows are padded with empty cells. chr(4) and chr(5), which separate the
// cells and rows of table text, and chr(7), which ends a stored setting, become
// spaces, so that the list shows what is saved. The headings come from the first
// row or are numbered "Column 0", "Column 1", ...
//
// The whole file is read and checked before anything is changed: a file that
// cannot be read or is too large leaves the list as it was and the author is told why.
namespace IterationImport {

// The largest file imported; iteration data is a table of stimuli, not a data set.
inline constexpr qint64 kMaxFileBytes = qint64(8) << 20;  // 8 MB
// The most data rows, and the most cells (rows times columns), an import gives:
// the list shows every one of them.
inline constexpr qint64 kMaxRows = 100000;
inline constexpr qint64 kMaxCells = 1000000;

// Iteration data ready for the list: one heading per column, every row exactly
// as wide as the headings, never less than one column.
struct Table {
    QStringList headings;
    QList<QStringList> rows;

    int ColumnCount() const { return static_cast<int>(headings.size()); }
};

// The table of a file's text. headingsOnFirstRow: the first row holds the column
// headings and is not data (with no row at all, the one column's heading is empty).
// RuntimeException when the table is wider than a list can show (kMaxListColumns),
// or has more rows or cells than the limits above.
Table Parse(const QString& text, bool headingsOnFirstRow);

// Reads file whole (a BOM is dropped, text that is not UTF-8 is read as MacRoman)
// and parses it. RuntimeException naming the file and the reason when it is not a
// regular file, cannot be read, is larger than maxBytes or does not fit a list.
Table ReadFile(const framework::FolderItem& file, bool headingsOnFirstRow, qint64 maxBytes = kMaxFileBytes);

// The table text of the table as the section stores its "IterationData": the
// heading row first, then the data rows.
QString ToTableText(const Table& table);

// Replaces everything the list holds with the table: its column count, headings and rows.
void Fill(framework::ListBoxContent& list, const Table& table);

// "Load Data...": asks for a plain-text file through the open-file chooser and
// replaces the contents of list with the file's table. False when the author
// cancels or the file cannot be taken (the author has been told why); the list
// is then untouched. True when the list was replaced: the caller then switches
// the section to repeating and updates the iteration count.
bool LoadInto(framework::ListBoxContent& list, bool headingsOnFirstRow);

} // namespace IterationImport
