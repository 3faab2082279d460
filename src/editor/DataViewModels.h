#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

class DataTable;

// The data viewer's two lists read the one table of sessions in place: no cell
// is copied into the lists, so tens of thousands of sessions scroll at once.

// The sessions, one row per session in the order loaded: the date and time its
// file was made (the user's short date, a space, the short time) and the file's
// name. A row's tag (Qt::UserRole) is its row of the table.
class SessionModel : public QAbstractTableModel {
public:
    explicit SessionModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows table (nullptr: nothing); call again after the table changes.
    void SetTable(const DataTable* table);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The table row of a list row; -1 outside the list.
    int Tag(int row) const;

private:
    const DataTable* table_ = nullptr;
};

// One session column by column: a row per table column with the column's name
// (bold), the session's value as loaded, an "x" while the column is marked for
// export, and in a fourth, hidden column the table column's number. The rows
// start in table order and may be moved (moveRows); the order of the rows is the
// order of the exported columns.
class RecordModel : public QAbstractTableModel {
public:
    static constexpr int kExportColumn = 2;
    static constexpr int kIndexColumn = 3;

    // marks: one per table column, owned by the window.
    RecordModel(const std::vector<bool>& marks, QObject* parent = nullptr);

    void SetTable(const DataTable* table);
    // Rebuilds the rows for the session of that table row, in table order.
    // Throws OutOfBoundsException for a row that is no session.
    void ShowSession(int tableRow);
    int Session() const { return session_; }

    // The table column of each row, top to bottom.
    const std::vector<int>& Columns() const { return columns_; }
    // The table column of a row; -1 outside the list.
    int ColumnOf(int row) const;
    // The mark of a row's column was changed: its cell is drawn again.
    void MarkChanged(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves count rows from sourceRow to before destinationChild (counted
    // before the move), as a drag does.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;

private:
    const DataTable* table_ = nullptr;
    const std::vector<bool>& marks_;
    std::vector<int> columns_;
    int session_ = -1;
};
