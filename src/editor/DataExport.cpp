#include "editor/DataExport.h"

#include <algorithm>

#include "editor/DataTable.h"
#include "framework/TextFile.h"

namespace DataExport {

std::vector<int> MarkedColumns(const std::vector<int>& shownOrder, const std::vector<bool>& marks) {
    std::vector<int> columns;
    for (const int k : shownOrder)
        if (k >= 0 && static_cast<size_t>(k) < marks.size() && marks[static_cast<size_t>(k)]) columns.push_back(k);
    return columns;
}

QByteArray ExportText(const DataTable& table, const std::vector<int>& columns, LineEnd lineEnd) {
    const QLatin1StringView end = lineEnd == LineEnd::DosWindows ? QLatin1StringView("\r\n") : QLatin1StringView("\r");
    // Room for the text as it is held, most of it ASCII.
    qsizetype expected = 0;
    const int rows = table.RowCount();
    for (int row = 0; row < std::min(rows, 64); ++row)
        for (const int column : columns) expected += table.Cell(column, row).size() + 1;
    if (rows > 64) expected = expected / 64 * rows;
    framework::Utf8Builder out(expected + expected / 8);
    for (int row = 0; row < rows; ++row) {
        for (size_t p = 0; p < columns.size(); ++p) {
            if (p > 0) out.AppendAscii(u'\t');
            out.Append(table.Cell(columns[p], row));
        }
        out.AppendAscii(end);
    }
    return out.Take();
}

void WriteExport(const framework::FolderItem& file, const DataTable& table, const std::vector<int>& columns,
                 LineEnd lineEnd) {
    framework::WriteBytesAtomically(file, ExportText(table, columns, lineEnd));
}

} // namespace DataExport
