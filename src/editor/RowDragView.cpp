/*
 * Limits drag and drop to moves of the view's own rows. Enter and move events are refused unless
 * OwnDrag accepts the drag. A drop is turned into a gap index and handed to DroppedAtGap instead
 * of letting the model move any data.
 */
#include "editor/RowDragView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

void RowDragView::EnableRowDragging() {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragDropOverwriteMode(false);
}

int RowDragView::ShownRows() const { return model() != nullptr ? model()->rowCount() : 0; }

void RowDragView::dragEnterEvent(QDragEnterEvent* event) {
    if (!OwnDrag(event)) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void RowDragView::dragMoveEvent(QDragMoveEvent* event) {
    if (!OwnDrag(event)) {
        event->ignore();
        return;
    }
    QTreeView::dragMoveEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void RowDragView::dropEvent(QDropEvent* event) {
    // Cleared before the OwnDrag check, so a refused drop also leaves no drag state or indicator
    // behind.
    setState(NoState);
    viewport()->update();
    if (!OwnDrag(event)) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    int gap = ShownRows();
    if (index.isValid()) {
        const QRect rect = visualRect(index);
        // Example: over row 3, with its rectangle centred at y = 50, a drop at y = 40 gives gap 3,
        // and a drop at y = 60 gives gap 4.
        gap = ShownRow(index) + (at.y() < rect.center().y() ? 0 : 1);
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    DroppedAtGap(gap);
}
