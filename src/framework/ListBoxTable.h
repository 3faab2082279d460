#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "framework/ListBoxContent.h"

namespace framework {

// List-box contents held in memory, for code that has no window. A list always
// has at least one column; every row holds exactly one cell per column.
// Row and column indexes outside the list throw OutOfBoundsException.
class ListBoxTable : public ListBoxContent {
public:
    explicit ListBoxTable(int columnCount = 1);

    int ColumnCount() const override { return static_cast<int>(headings_.size()); }
    // Counts are kept within 1 .. kMaxListColumns. Rows and headings are cut or padded with empty cells.
    void SetColumnCount(int count) override;

    int ListCount() const override { return static_cast<int>(rows_.size()); }

    QString Cell(int row, int column) const override;
    void SetCell(int row, int column, const QString& text) override;

    QString Heading(int column) const override;
    void SetHeading(int column, const QString& text) override;

    void AddRow(const QString& firstCell) override;
    void DeleteAllRows() override {
        rows_.clear();
        surplus_.clear();
    }
    QString Surplus(int row) const override;
    void SetSurplus(int row, const QString& text) override;

    bool SaveHeadings() const override { return saveHeadings_; }
    void SetSaveHeadings(bool on) { saveHeadings_ = on; }
    bool VariableColumnCount() const override { return variableColumnCount_; }
    void SetVariableColumnCount(bool on) { variableColumnCount_ = on; }

    // Convenience for building lists in code: a new last row with these cells,
    // cut or padded to the column count.
    void AddCells(const QStringList& cells);

private:
    void CheckColumn(int column) const;
    void CheckRow(int row) const;

    QStringList headings_;
    QList<QStringList> rows_;
    QStringList surplus_;      // by row
    QString headingSurplus_;
    bool saveHeadings_ = false;
    bool variableColumnCount_ = false;
};

} // namespace framework
