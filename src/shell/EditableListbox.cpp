#include "shell/EditableListbox.h"

#include <QMouseEvent>
#include <QPainter>

EditableListbox::EditableListbox(QWidget* parent) : framework::Listbox(parent) {}

void EditableListbox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (index.isValid() && !index.parent().isValid()) {
        MyIndex = index.row();
        const QRect cell = visualRect(index);
        if (CellClick) CellClick(index.row(), index.column(), at.x() - cell.left(), at.y() - cell.top());
    }
    framework::Listbox::mousePressEvent(event);
}

bool EditableListbox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!framework::Listbox::edit(index, trigger, event)) return false;
    if (index.isValid() && !index.parent().isValid()) {
        MyIndex = index.row();
        if (CellGotFocus) {
            const QPersistentModelIndex cell = index;
            CellGotFocus(index.row(), index.column());
            // A handler that changed the list has committed the cell just opened
            // (a cell reached by Tab, say, whose row shows other values
            // elsewhere): the cell opens again for the author's typing.
            if (cell.isValid() && !Editing()) framework::Listbox::edit(cell, AllEditTriggers, nullptr);
        }
    }
    return true;
}

void EditableListbox::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (MyIndex >= 0 && index.row() == MyIndex && !index.parent().isValid())
        painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()), QColor::fromRgb(kTint));
    framework::Listbox::drawRow(painter, option, index);
}
