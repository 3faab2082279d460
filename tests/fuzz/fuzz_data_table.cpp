// The data viewer's table: any bytes, under any name, are taken as a session or
// refused with a reason, and every file that holds text is taken; every cell of
// the table can be read, and the export of every column holds one line per row,
// each cell as held.
#include "FuzzSupport.h"

#include <vector>

#include "editor/DataExport.h"
#include "editor/DataTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    // The input is one or more sessions separated by a byte 0xFF 0xFE pair, so
    // that columns are matched across files too.
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DataTable table;
    int taken = 0;
    qsizetype start = 0;
    for (int file = 0; start <= input.size() && file < 8; ++file) {
        qsizetype end = input.indexOf("\xFF\xFE", start);
        if (end < 0) end = input.size();
        QString reason;
        const QByteArray bytes = input.mid(start, end - start);
        const bool added = table.AddSession(QStringLiteral("s%1.txt").arg(file), bytes, &reason);
        fuzzsupport::Check(added || !reason.isEmpty(), "a refused file has a reason");
        // Every file that holds text is a session, whatever its lines and fields.
        const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        fuzzsupport::Check(added == (!text.isEmpty() && !text.contains('\0')), "every text file is a session");
        taken += added ? 1 : 0;
        start = end + 2;
    }
    fuzzsupport::Check(table.SessionCount() == taken, "one row per session taken");
    fuzzsupport::Check(table.ColumnCount() >= 1, "the table has its Session File column");

    qsizetype held = 0;
    std::vector<int> columns;
    for (int c = -1; c <= table.ColumnCount(); ++c) {
        if (c >= 0 && c < table.ColumnCount()) columns.push_back(c);
        for (int r = -1; r <= table.RowCount(); ++r) held += table.Cell(c, r).size();
        if (c > 0 && c < table.ColumnCount())
            fuzzsupport::Check(table.WhichColumn(table.ColumnName(c)) == c, "a column is found by its name");
    }
    const QByteArray exported = DataExport::ExportText(table, columns, DataExport::LineEnd::Macintosh);
    fuzzsupport::Check(exported.count('\r') >= table.RowCount(), "the export holds a line per row");
    // Every cell exported as held: the export read as UTF-8 is the cells joined.
    QString expected;
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColumnCount(); ++c) {
            if (c > 0) expected += QLatin1Char('\t');
            expected += table.Cell(c, r);
        }
        expected += QLatin1Char('\r');
    }
    fuzzsupport::Check(exported == expected.toUtf8(), "the export is the cells as held, in UTF-8");
    (void)held;
    fuzzsupport::ForgetMessages();
    return 0;
}
