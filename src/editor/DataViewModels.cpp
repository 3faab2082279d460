/*
 * Two table models that show a DataTable without copying it. SessionModel gives one row per
 * session and maps list row r to table row r + 1 through Tag. RecordModel shows one session's
 * values column by column. Its columns_ vector holds table column numbers in display order:
 * ShowSession fills it, moveRows reorders it, and data() reads each row through it. SetTable
 * resets either model to the new table, and RecordModel then stays empty until ShowSession is
 * called. Export marks are read from a vector held by reference, so MarkChanged must be called
 * after a mark flips for the view to redraw that cell.
 */
#include "editor/DataViewModels.h"

#include <QFont>
#include <QLocale>
#include <algorithm>

#include "editor/DataTable.h"
#include "framework/RuntimeException.h"

namespace {

// An invalid date-time gives an empty cell. Otherwise the text is the system locale's short date
// and short time, joined by a space.
QString ShortDateTime(const QDateTime& when) {
    if (!when.isValid()) return QString();
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::ShortFormat);
}

} // namespace

// ---- SessionModel ---------------------------------------------------------------------

void SessionModel::SetTable(const DataTable* table) {
    beginResetModel();
    table_ = table;
    endResetModel();
}

int SessionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || table_ == nullptr ? 0 : table_->SessionCount();
}

int SessionModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SessionModel::data(const QModelIndex& index, int role) const {
    // Tag is taken before the validity check, which is harmless: an invalid index has row -1, and
    // Tag gives -1 for that as well as for a null table.
    const int row = Tag(index.row());
    if (!index.isValid() || row < 0) return {};
    // The tag is the table row, one past the list row: list row 0 gives 1.
    if (role == Qt::UserRole) return row;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    // Column 0 is the creation time. Every other column shows the text of table column 0 for that
    // session's row.
    if (index.column() == 0) return ShortDateTime(table_->Created(row));
    return table_->CellText(0, row);
}

QVariant SessionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("Date") : section == 1 ? QStringLiteral("Session File") : QVariant();
}

// With SessionCount 3, rows 0 to 2 give 1 to 3, while row 3 and row -1 give -1.
int SessionModel::Tag(int row) const {
    return table_ != nullptr && row >= 0 && row < table_->SessionCount() ? row + 1 : -1;
}

// ---- RecordModel ----------------------------------------------------------------------

RecordModel::RecordModel(const std::vector<bool>& marks, QObject* parent)
    : QAbstractTableModel(parent), marks_(marks) {}

// columns_ holds column numbers of the old table, so it is emptied here and session_ cleared until
// ShowSession picks a row of the new table.
void RecordModel::SetTable(const DataTable* table) {
    beginResetModel();
    table_ = table;
    columns_.clear();
    session_ = -1;
    endResetModel();
}

// Only rows 1 to RowCount - 1 are accepted. Row 0, a null table or a row past the end throws
// before anything is reset.
void RecordModel::ShowSession(int tableRow) {
    if (table_ == nullptr || tableRow < 1 || tableRow >= table_->RowCount())
        throw framework::OutOfBoundsException(QStringLiteral("no session in row %1").arg(tableRow));
    beginResetModel();
    session_ = tableRow;
    // Any earlier drag order is discarded: with ColumnCount 4, columns_ becomes {0, 1, 2, 3}.
    columns_.resize(static_cast<size_t>(table_->ColumnCount()));
    for (int k = 0; k < table_->ColumnCount(); ++k) columns_[static_cast<size_t>(k)] = k;
    endResetModel();
}

int RecordModel::ColumnOf(int row) const {
    // Rows outside columns_, including any row while no session is shown, give -1.
    return row >= 0 && row < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(row)] : -1;
}

void RecordModel::MarkChanged(int row) {
    // index() gives an invalid index for a row outside the list, so nothing is emitted for it.
    const QModelIndex cell = index(row, kExportColumn);
    if (cell.isValid()) emit dataChanged(cell, cell);
}

int RecordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int RecordModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant RecordModel::data(const QModelIndex& index, int role) const {
    // k is the table column behind this list row, so a row that was moved still shows its own
    // column's name and value.
    const int k = ColumnOf(index.row());
    if (!index.isValid() || k < 0 || table_ == nullptr) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case 0: return table_->ColumnName(k);
        case 1: return table_->CellText(k, session_);
        case kExportColumn:
            // The export cell has no tooltip. A column beyond the end of marks_ shows as unmarked.
            if (role == Qt::ToolTipRole) return {};
            return k < static_cast<int>(marks_.size()) && marks_[static_cast<size_t>(k)] ? QStringLiteral("x")
                                                                                         : QString();
        // The hidden column holds the table column number as text, e.g. "7".
        case kIndexColumn: return QString::number(k);
        }
        return {};
    case Qt::FontRole:
        if (index.column() == 0) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == kExportColumn) return int(Qt::AlignCenter);
        return {};
    default: return {};
    }
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case 0: return QStringLiteral("Column Name");
    case 1: return QStringLiteral("Value");
    case kExportColumn: return QStringLiteral("Export");
    default: return QString();
    }
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const {
    // Only the root is drop-enabled, so drops land between rows and never onto one.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

bool RecordModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                           const QModelIndex& destinationParent, int destinationChild) {
    // rowCount() here takes its default root parent, so this is the number of table columns shown.
    const int rows = rowCount();
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
        sourceRow + count > rows || destinationChild < 0 || destinationChild > rows)
        return false;
    // Onto itself: nothing moves.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count) return false;
    // beginMoveRows can still refuse a move; then columns_ stays untouched.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;
    const auto first = columns_.begin() + sourceRow;
    const auto last = first + count;
    const auto to = columns_.begin() + destinationChild;
    // Rotation keeps the moved block together. Example: in {a,b,c,d,e}, moving rows 1 to 2 to
    // child 4 rotates [1,4) so d leads, giving {a,d,b,c,e}. Moving row 3 to child 1 rotates [1,4)
    // so d leads, giving the same result.
    if (destinationChild < sourceRow) std::rotate(to, first, last);
    else std::rotate(first, last, to);
    endMoveRows();
    return true;
}
