/*
 * A tree view used as a flat list: one row is selected at a time, rows cannot be edited, and
 * column widths come from a design string. Record stores three design values (widths, resizable
 * columns, row dragging) as extras, and ApplyDesign reads them back into the view. setModel
 * connects selection changes to the Change event and lays out the columns. ApplyColumnWidths runs
 * again on each resize until a person resizes a column by hand. A left press goes to CellClick
 * first. A dragged row carries its index in the drag data, and a drop moves that row in the model.
 */
#include "editor/DataViewList.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

#include "framework/ControlEvents.h"

namespace {

// The drag data format: OwnDrag accepts a drop only when it carries this format, comes from this
// view and a drag from here is still running.
const QString kMimeType = QStringLiteral("application/x-quandrix-data-view-row");
const QString kWidthsKey = QStringLiteral("widths");
const QString kResizableKey = QStringLiteral("resizableColumns");
const QString kDraggingKey = QStringLiteral("rowDragging");

} // namespace

DataViewList::DataViewList(QWidget* parent) : RowDragView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::sectionResized, this, [this](int, int, int) {
        // Resizes made by ApplyColumnWidths are ignored through laying_. Once a person resizes an
        // interactive column, the widths from the design are no longer applied, so that resize is
        // kept.
        if (!laying_ && header()->sectionResizeMode(0) == QHeaderView::Interactive) sizedByPerson_ = true;
    });
}

framework::RecordOf<DataViewList> DataViewList::Record(const QString& name, const QRect& place, const QString& widths,
                                                       bool resizableColumns, bool rowDragging) {
    framework::RecordOf<DataViewList> record(framework::ControlKind::Custom, name, place);
    record.Size(12)
        .Extra(kWidthsKey, widths)
        .Extra(kResizableKey, resizableColumns)
        .Extra(kDraggingKey, rowDragging)
        .Make([](QWidget* parent) { return new DataViewList(parent); });
    return record;
}

void DataViewList::ApplyDesign(const framework::ControlRecord& record) {
    Control::ApplyDesign(record);
    setFrameShape(QFrame::StyledPanel);
    widths_ = record.extra.value(kWidthsKey).toString();
    header()->setSectionResizeMode(record.extra.value(kResizableKey).toBool() ? QHeaderView::Interactive
                                                                             : QHeaderView::Fixed);
    if (record.extra.value(kDraggingKey).toBool()) EnableRowDragging();
}

void DataViewList::setModel(QAbstractItemModel* model) {
    QTreeView::setModel(model);
    // With no model there is no selection model to connect.
    if (selectionModel() != nullptr)
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (Change) framework::RaiseEvent(Change);
        });
    ApplyColumnWidths();
}

int DataViewList::ListIndex() const {
    if (selectionModel() == nullptr) return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DataViewList::SetListIndex(int row) {
    if (model() == nullptr || selectionModel() == nullptr) return;
    framework::ChangeByCode([&] {
        // A row outside the model clears the selection instead of selecting anything.
        if (row < 0 || row >= model()->rowCount()) {
            selectionModel()->clearSelection();
            return;
        }
        const QModelIndex at = model()->index(row, 0);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(at);
    });
}

void DataViewList::ApplyColumnWidths() {
    if (model() == nullptr || sizedByPerson_) return;
    // Each part is a pixel count, or a share ending in "*". Columns past the list count as "1*".
    // Example: "100,2*,1*" in a 400-pixel viewport leaves 300 for 3 shares, giving widths of 100,
    // 200 and 100.
    const QStringList parts = widths_.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const int columns = model()->columnCount();
    // Fixed widths first; the shares divide what is left.
    int room = viewport()->width();
    double shares = 0;
    for (int c = 0; c < columns; ++c) {
        const QString part = c < parts.size() ? parts[c].trimmed() : QStringLiteral("1*");
        if (part.endsWith(QLatin1Char('*'))) shares += std::max(0.0, part.chopped(1).toDouble());
        else room -= part.toInt();
    }
    room = std::max(0, room);
    // Keeps the sectionResized handler from taking these changes as a person's.
    laying_ = true;
    for (int c = 0; c < columns; ++c) {
        const QString part = c < parts.size() ? parts[c].trimmed() : QStringLiteral("1*");
        int width;
        if (part.endsWith(QLatin1Char('*')))
            width = shares > 0 ? int(room * std::max(0.0, part.chopped(1).toDouble()) / shares) : 0;
        else width = part.toInt();
        setColumnHidden(c, width <= 0);
        if (width > 0) setColumnWidth(c, width);
    }
    laying_ = false;
}

void DataViewList::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    ApplyColumnWidths();
}

bool DataViewList::PressHandled(QMouseEvent* event) {
    if (!CellClick || event->button() != Qt::LeftButton) return false;
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid()) return false;
    bool handled = false;
    // handled stays false unless the CellClick handler returns true. Only then is the view's own
    // press handling skipped, which includes selecting and starting a drag.
    framework::RaiseEvent([&] { handled = CellClick(at.row(), at.column()); });
    return handled;
}

void DataViewList::mousePressEvent(QMouseEvent* event) {
    if (PressHandled(event)) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void DataViewList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a quick double click counts as a click of its own.
    if (PressHandled(event)) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

// ---- dragging ---------------------------------------------------------------------------

void DataViewList::startDrag(Qt::DropActions) {
    const int row = ListIndex();
    if (row < 0) return;
    // Set for the whole of exec, which returns only after the drag ends. OwnDrag needs it to be 0
    // or more, and it is reset afterwards.
    draggedRow_ = row;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData();
    mime->setData(kMimeType, QByteArray::number(row));
    drag->setMimeData(mime);
    // The drop moves the row in the model: nothing is removed when the drag ends.
    drag->exec(Qt::MoveAction);
    draggedRow_ = -1;
}

bool DataViewList::OwnDrag(const QDropEvent* event) const {
    return event->source() == this && draggedRow_ >= 0 && model() != nullptr && event->mimeData() != nullptr &&
           event->mimeData()->hasFormat(kMimeType);
}

void DataViewList::DroppedAtGap(int gap) {
    const int from = draggedRow_;
    if (model()->moveRow(QModelIndex(), from, QModelIndex(), gap)) {
        // Rows after the one taken out move up by one. Example: from 2 to gap 5 lands at 4, while
        // from 5 to gap 1 lands at 1.
        const int landed = gap > from ? gap - 1 : gap;
        selectionModel()->setCurrentIndex(model()->index(landed, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}
