#pragma once

#include <functional>

#include "framework/Listbox.h"

// A list that remembers the row last clicked, or whose cell last took the focus
// for editing, in MyIndex, and tints that row's background light blue. Its
// owner reads MyIndex to know which row to act on.
class EditableListbox : public framework::Listbox {
public:
    explicit EditableListbox(QWidget* parent);

    // The row (from 0) last clicked or edited; -1 until then. Adding, removing or
    // clearing rows leaves it as it is; a MyIndex that names no row tints nothing.
    int MyIndex = -1;

    // Raised after MyIndex was updated. A click always goes on to the list's own
    // handling (selection, editing), whatever the handler does. x and y are in
    // the cell's own pixels.
    std::function<void(int row, int column, int x, int y)> CellClick;
    // Raised once a cell has opened for editing. A handler that changes the list
    // commits the cell; it then opens again, so typing goes on in it.
    std::function<void(int row, int column)> CellGotFocus;

    // The tint of the row MyIndex.
    static constexpr QRgb kTint = 0xFFE1F0FF;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
