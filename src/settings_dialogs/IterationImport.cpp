/*
 * Turns tab-separated text into a Table of headings and equal-length rows, and writes such a table
 * into a list. Parse enforces the column, row and cell limits line by line, so an oversized file
 * fails early. ReadFile adds the file's name to any error. LoadInto chooses the file, reads and
 * parses all of it, and only then calls Fill, so a failure leaves the list as it was. ToTableText
 * sends a table through a list to get its stored text form.
 */
#include "settings_dialogs/IterationImport.h"

#include <QLocale>
#include <algorithm>

#include "document/DictionaryUtils.h"
#include "framework/ChooserSeam.h"
#include "framework/ListBoxContent.h"
#include "framework/ListBoxTable.h"
#include "framework/RuntimeException.h"
#include "framework/TextFile.h"
#include "framework/WindowUtils.h"
#include "shell/QDXFileTypes.h"

namespace IterationImport {

namespace {

const QString kChooserTitle = QStringLiteral("Choose a Data File");
const QString kErrorHeading = QStringLiteral("Cannot Load Data");

// The C locale formats numbers the same way whatever the user's locale is.
QString Number(qint64 n) { return QLocale::c().toString(n); }

[[noreturn]] void TooLarge(const QString& what, qint64 found, qint64 most) {
    throw framework::RuntimeException(
        QStringLiteral("The file has %1 %2; iteration data can have at most %3.").arg(Number(found), what, Number(most)));
}

} // namespace

Table Parse(const QString& text, bool headingsOnFirstRow) {
    QString normalized = text;
    // CR LF is replaced first, so a pair does not turn into two line breaks.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Cells and rows of table text are separated by chr(4) and chr(5), and a
    // setting ends at chr(7): none of them can be held in a cell.
    normalized.replace(QChar(4), QLatin1Char(' '));
    normalized.replace(QChar(5), QLatin1Char(' '));
    normalized.replace(QChar(7), QLatin1Char(' '));

    QList<QStringList> rows;
    // Starts at 1, so even empty text gives a one-column table.
    qsizetype columns = 1;
    const qsizetype headingRows = headingsOnFirstRow ? 1 : 0;
    // Splitting keeps empty parts; these are the empty lines skipped below.
    for (const QStringView line : QStringView(normalized).split(QLatin1Char('\n'))) {
        if (line.isEmpty()) continue;
        QStringList row;
        for (const QStringView cell : line.split(QLatin1Char('\t'))) row.append(cell.toString());
        columns = std::max(columns, row.size());
        // Checked after each line, so a file that is too wide stops at the first line that goes
        // over.
        if (columns > framework::kMaxListColumns) TooLarge(QStringLiteral("columns"), columns, framework::kMaxListColumns);
        rows.append(std::move(row));
        // The heading row is not data. With headings and three lines, dataRows is 2.
        const qint64 dataRows = rows.size() - headingRows;
        if (dataRows > kMaxRows) TooLarge(QStringLiteral("rows"), dataRows, kMaxRows);
        // Short rows are padded, so the data holds its rows times its columns cells.
        if (dataRows * columns > kMaxCells) TooLarge(QStringLiteral("cells"), dataRows * columns, kMaxCells);
    }

    Table table;
    if (headingsOnFirstRow) {
        // With no rows at all the headings stay empty, and the padding below gives the one column
        // an empty heading.
        if (!rows.isEmpty()) table.headings = rows.takeFirst();
    } else {
        // Headings are numbered from 0: "Column 0", "Column 1", and so on.
        for (qsizetype c = 0; c < columns; ++c) table.headings.append(QStringLiteral("Column ") + QString::number(c));
    }
    while (table.headings.size() < columns) table.headings.append(QString());
    for (QStringList& row : rows)
        while (row.size() < columns) row.append(QString());
    table.rows = std::move(rows);
    return table;
}

Table ReadFile(const framework::FolderItem& file, bool headingsOnFirstRow, qint64 maxBytes) {
    const QString text = framework::DecodeText(framework::ReadAllBytes(file, maxBytes));
    try {
        return Parse(text, headingsOnFirstRow);
    } catch (const framework::RuntimeException& e) {
        // Keeps the original reason and puts the file's name in front of it.
        throw framework::RuntimeException(QStringLiteral("Could not load “%1”: %2").arg(file.Name(), e.Message));
    }
}

QString ToTableText(const Table& table) {
    framework::ListBoxTable list(table.ColumnCount());
    // Headings are saved, so the text starts with the heading row.
    list.SetSaveHeadings(true);
    Fill(list, table);
    return DictionaryUtils::ListBoxToString(&list);
}

void Fill(framework::ListBoxContent& list, const Table& table) {
    list.DeleteAllRows();
    list.SetColumnCount(table.ColumnCount());
    list.SetSurplus(-1, QString());
    for (int c = 0; c < table.ColumnCount(); ++c) list.SetHeading(c, table.headings[c]);
    for (const QStringList& row : table.rows) {
        // The row is created with its first cell. Only the non-empty later cells are written.
        list.AddRow(row.value(0));
        const int r = list.ListCount() - 1;
        for (int c = 1; c < table.ColumnCount(); ++c)
            if (!row[c].isEmpty()) list.SetCell(r, c, row[c]);
    }
}

bool LoadInto(framework::ListBoxContent& list, bool headingsOnFirstRow) {
    const framework::FolderItem file =
        framework::ChooserSeam::Get().OpenFile(kChooserTitle, QDXFileTypes::TextPlain().Name);
    // A nil item means the author cancelled the chooser.
    if (file.IsNil()) return false;
    Table table;
    try {
        table = ReadFile(file, headingsOnFirstRow);
    } catch (const framework::RuntimeException& e) {
        WindowUtils::ErrorMsg(kErrorHeading, e.Message);
        return false;
    }
    // Reached only after the whole file was read and parsed without error.
    Fill(list, table);
    return true;
}

} // namespace IterationImport
