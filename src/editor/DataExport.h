#pragma once

#include <QByteArray>

#include <vector>

#include "framework/FolderItem.h"

class DataTable;

// The data viewer's text export: chosen columns of every row of a DataTable (the
// names row first, then every session in the order loaded) as UTF-8 text without
// a byte-order mark. Fields are the cells exactly as held (no quoting, escaping or
// trimming), separated by TAB; every line, the last one included, ends with the
// chosen line end. Nothing else is written.
namespace DataExport {

enum class LineEnd {
    DosWindows,  // CR LF
    Macintosh,   // CR
};

// The columns to export: the columns in the order the record view shows them,
// kept where their mark is set. Columns outside marks are left out.
std::vector<int> MarkedColumns(const std::vector<int>& shownOrder, const std::vector<bool>& marks);

// The exported bytes of columns (at least one; columns outside the table give
// empty fields).
QByteArray ExportText(const DataTable& table, const std::vector<int>& columns, LineEnd lineEnd);

// Writes ExportText to file, replacing it atomically: the file holds its old
// content or the whole export, never a part. Stale temporary files that earlier
// exports to the same file left beside it when a crash cut them off are removed
// first. RuntimeException when it cannot be written.
void WriteExport(const framework::FolderItem& file, const DataTable& table, const std::vector<int>& columns,
                 LineEnd lineEnd);

} // namespace DataExport
