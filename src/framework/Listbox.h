#pragma once

#include <QList>
#include <QSet>
#include <QTreeWidget>
#include <functional>

#include "framework/Control.h"
#include "framework/ListBoxContent.h"

namespace framework {

// A list of rows of text cells in one or more columns, with optional headings;
// cells of the editable columns are edited in place: one click into such a cell
// opens it, and a chr(4) or chr(5) typed or pasted into it becomes a blank.
// Reading the list never closes a cell being edited: its text reads as typed so
// far, so that code (an enabling timer, Save) sees what the author typed while
// the author goes on typing. Changing the list, or CommitEdit, commits the cell
// first. Tab in a cell commits it as Return does and opens the next editable
// cell of its row, then the first of the next row, with its text selected;
// Shift+Tab goes back the same way; past the last cell (before the first) the
// focus goes on to the window's next (previous) control. A last column that
// stretches takes what the others leave, however little, so the columns never
// reach beyond the list's right edge. Rows and columns count from 0; indexes
// outside the list throw OutOfBoundsException.
// Change is raised whenever the selection changes, by a click or by code.
class Listbox : public QTreeWidget, public Control, public ListBoxContent {
public:
    explicit Listbox(QWidget* parent);

    QWidget* Widget() override { return this; }

    // ---- ListBoxContent
    int ColumnCount() const override;
    // Kept within 1 .. kMaxListColumns; a change drops the rows' surplus cells.
    void SetColumnCount(int count) override;
    int ListCount() const override;
    QString Cell(int row, int column) const override;
    void SetCell(int row, int column, const QString& text) override;
    QString Heading(int column) const override;
    void SetHeading(int column, const QString& text) override;
    void AddRow(const QString& firstCell) override;
    void DeleteAllRows() override;
    QString Surplus(int row) const override;
    void SetSurplus(int row, const QString& text) override;

    // A new row at row (0 .. ListCount) whose first cell holds firstCell.
    void InsertRow(int row, const QString& firstCell);
    void RemoveRow(int row);
    // Convenience: a new last row with these cells.
    void AddCells(const QStringList& cells);
    // The cells of a row.
    QStringList Row(int row) const;

    bool HasHeading() const { return !isHeaderHidden(); }
    void SetHasHeading(bool on) { setHeaderHidden(!on); }

    // The first selected row, -1 when none. Setting -1 clears the selection.
    int ListIndex() const;
    void SetListIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool on);
    int SelCount() const;

    bool ColumnEditable(int column) const { return editable_.contains(column); }
    void SetColumnEditable(int column, bool on);
    // Opens the cell's editor, as a click into an editable cell does.
    void EditCell(int row, int column);
    // A cell editor is open.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    // Commits the cell being edited, if any, and closes its editor. Every
    // operation that changes the list calls it.
    void CommitEdit() const;
    // What Tab (back: Shift+Tab) does once the cell at row, column is committed:
    // opens the next editable cell (back: the previous one), or moves the focus
    // on to the window's next (back: previous) control when there is none.
    void TabFromCell(int row, int column, bool back = false);

    // Raised when the selection changes.
    std::function<void()> Change;
    // Raised after an edited cell was committed.
    std::function<void(int row, int column)> CellAction;
    // Raised by a click on a cell; true claims the click (no selection change).
    std::function<bool(int row, int column)> CellClick;
    std::function<void()> DoubleClick;

protected:
    void ApplyDesign(const ControlRecord& record) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidgetItem* Item(int row) const;
    // The text of a cell, as typed so far while its editor is open.
    QString CellText(QTreeWidgetItem* item, int column) const;
    void CheckColumn(int column) const;
    // The editable cell Tab (back: Shift+Tab) goes to from row, column; invalid
    // when it leaves the list.
    QModelIndex NextEditableCell(int row, int column, bool back) const;
    QTreeWidgetItem* NewItem(const QString& firstCell);
    // Keeps a last column that stretches within the list (see the .cpp).
    void FitLastColumn();

    QSet<int> editable_;
    // The cell whose editor opened last.
    QPersistentModelIndex edited_;
    bool settingCell_ = false;
    bool fitting_ = false;
};

} // namespace framework
