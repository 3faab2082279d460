#pragma once

#include <QString>
#include <functional>

#include "framework/Control.h"
#include "editor/RowDragView.h"
#include "framework/ControlRecord.h"

// A list over an item model, for lists too long to hold their rows as widgets:
// single selection, a heading row, column widths given as pixels or shares of
// the rest ("1*,3*,60,0"; a width of 0 hides its column). With row dragging on,
// a row is dragged within the list only and the drop moves it in the model
// (QAbstractItemModel::moveRows).
class DataViewList : public RowDragView, public framework::Control {
public:
    explicit DataViewList(QWidget* parent);

    // A Custom design record of such a list: widths as above, columns the
    // person may resize, rows they may drag.
    static framework::RecordOf<DataViewList> Record(const QString& name, const QRect& place, const QString& widths,
                                                    bool resizableColumns, bool rowDragging);

    QWidget* Widget() override { return this; }
    // Also follows the new model's selection, for Change.
    void setModel(QAbstractItemModel* model) override;

    // The selected row; -1 when none is.
    int ListIndex() const;
    // Selects that row alone (-1: none), raising Change as a person's choice does.
    void SetListIndex(int row);

    // The selection changed.
    std::function<void()> Change;
    // A press in a cell (row, column): true when handled, so the press neither
    // selects the row nor does anything else.
    std::function<bool(int row, int column)> CellClick;

    // Lays the columns out by their widths again.
    void ApplyColumnWidths();

protected:
    void ApplyDesign(const framework::ControlRecord& record) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    bool OwnDrag(const QDropEvent* event) const override;
    void DroppedAtGap(int gap) override;

private:
    bool PressHandled(QMouseEvent* event);

    QString widths_;
    // The person has resized a column: the list no longer lays them out itself.
    bool sizedByPerson_ = false;
    bool laying_ = false;
    int draggedRow_ = -1;
};
