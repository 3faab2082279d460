#pragma once

#include <QTreeView>

// A list whose rows are dragged within the list only: a drag from anywhere else
// is refused, the list's own is taken as a move, and a drop names the gap
// between rows it falls into (above the row under it, or below that row when
// its lower half is hit).
class RowDragView : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    // Turns row dragging on: the list's rows may be dragged, within the list only.
    void EnableRowDragging();
    // A drag this list started, of a row it can place.
    virtual bool OwnDrag(const QDropEvent* event) const = 0;
    // The row an index stands at, counted over the rows on show, and how many
    // rows are on show: the model's top rows unless the list says otherwise.
    virtual int ShownRow(const QModelIndex& index) const { return index.row(); }
    virtual int ShownRows() const;
    // The list's own row was dropped into the gap above row gap (ShownRows():
    // below the last row).
    virtual void DroppedAtGap(int gap) = 0;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
