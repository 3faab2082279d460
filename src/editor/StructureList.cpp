/*
 * Shows a document's sections and their items as a two-level tree through StructureModel, with a
 * flat row numbering over what is visible: each section row, followed by its item rows while it is
 * open. Relayout caches the first row of each section and the total row count. These are
 * recomputed lazily whenever rowsStale_ is set by an expansion, a collapse or a rebuild, and
 * currentStale_ marks the cached current row. UpdateList rebuilds the model from the document,
 * restores which sections are open and selects the focused row. Opening or closing a section by
 * hand writes the change back to that section. Edits, deletes and row drags are raised as events
 * or applied to the document, which is then rebuilt.
 */
#include "editor/StructureList.h"

#include <QDrag>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <algorithm>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "editor/EditorCommands.h"
#include "editor/StructureModel.h"
#include "framework/ControlEvents.h"
#include "framework/Reporting.h"
#include "shell/Pictures.h"

const QString StructureList::kHelpTag =
    QStringLiteral("Questionnaire Structure (click magnifying glass icon to edit an item)");

namespace {

// The edit icon's size, and the width at the right end of column 0 that
// counts as a click on it.
constexpr int kIconSize = 12;
// The same width decides where a column 0 click counts as hitting the icon and how much room that
// cell's text gets.
constexpr int kIconHotWidth = 14;

// Rows of sections opened or closed in place by a rebuild, at most.
constexpr int kReopenedRowsLimit = 16;

} // namespace

// Paints every cell: the row's colour, its text on one line, and in column 0
// the edit icon at the right end.
class StructureDelegate : public QStyledItemDelegate {
public:
    explicit StructureDelegate(StructureList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = list_->RowOf(index);
        const QRect cell = option.rect;
        painter->save();
        painter->fillRect(cell, list_->RowColor(row));
        painter->setClipRect(cell);
        painter->setPen(list_->RowTextColor(row));
        painter->setFont(option.font);
        // Column 0 text starts at the cell's left edge; the other columns are inset by 2 pixels.
        const int x = cell.left() + (index.column() == 0 ? 0 : 2);
        // A text too long for its cell ends in an ellipsis, clear of the edit icon.
        const int room = cell.right() + 1 - x - (index.column() == 0 ? kIconHotWidth + 2 : 2);
        const QString text =
            QFontMetrics(option.font).elidedText(index.data().toString(), Qt::ElideRight, std::max(0, room));
        painter->drawText(QRect(x, cell.top(), std::max(0, room), cell.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        if (index.column() == 0) {
            // The icon is chosen to match the row's background: selected, even or odd row.
            const QPixmap icon = list_->Selected(row) ? Pictures::EditSelectedIcon()
                                 : row % 2 == 0       ? Pictures::EditRowIcon()
                                                      : Pictures::EditAltRowIcon();
            if (!icon.isNull())
                painter->drawPixmap(cell.left() + cell.width() - kIconSize, cell.top() + (cell.height() - kIconSize) / 2,
                                    icon);
        }
        painter->restore();
    }

private:
    StructureList* list_;
};

// The model is parented to this list, so the list owns it.
StructureList::StructureList(QWidget* parent) : RowDragView(parent), model_(new StructureModel(this)) {
    setModel(model_);
    setItemDelegate(new StructureDelegate(this));
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    // A double click edits; only the triangle opens and closes a section.
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    // No horizontal scrolling: column 2 stretches to take up whatever width the other columns
    // leave.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Rows are dragged within the list only; the drop is this list's own.
    EnableRowDragging();

    // Columns "220,80,*,0": the key column is never seen; pressing a heading
    // never sorts.
    QHeaderView* heading = header();
    heading->setSectionsClickable(false);
    heading->setSortIndicatorShown(false);
    heading->setStretchLastSection(false);
    heading->setSectionResizeMode(QHeaderView::Interactive);
    heading->setSectionResizeMode(2, QHeaderView::Stretch);
    setColumnWidth(0, 220);
    setColumnWidth(1, 80);
    setColumnHidden(3, true);

    // These signals also fire for expansions that UpdateList itself makes; the handlers use
    // rebuilding_ to tell those apart.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { SectionExpanded(index); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { SectionCollapsed(index); });
}

StructureList::~StructureList() = default;

framework::RecordOf<StructureList> StructureList::Record(const QString& name, const QRect& place) {
    framework::RecordOf<StructureList> record(framework::ControlKind::Custom, name, place);
    record.Size(12)
        .Help(kHelpTag)
        .Locks(true, true, true, true)
        .Make([](QWidget* parent) { return new StructureList(parent); });
    return record;
}

void StructureList::ApplyDesign(const framework::ControlRecord& record) {
    // The frame is set after the record is applied.
    Control::ApplyDesign(record);
    setFrameShape(QFrame::StyledPanel);
}

// ---- rows -------------------------------------------------------------------------

void StructureList::Relayout() const {
    // The method is const but refreshes the mutable caches, and it returns at once while they are
    // current.
    if (!rowsStale_) return;
    const int sections = model_->SectionCount();
    sectionRow_.resize(size_t(sections));
    int row = 0;
    // Example: three sections, with section 0 open on 2 items, section 1 closed, and section 2
    // open on 1 item, give sectionRow_ {0, 3, 4} and rowCount_ 6.
    for (int s = 0; s < sections; ++s) {
        sectionRow_[size_t(s)] = row;
        ++row;
        if (isExpanded(model_->SectionIndex(s))) row += model_->ItemCount(s);
    }
    rowCount_ = row;
    rowsStale_ = false;
    // Row numbers may have shifted, so the cached current row has to be found again.
    currentStale_ = true;
}

int StructureList::ListCount() const {
    Relayout();
    return rowCount_;
}

QModelIndex StructureList::IndexOfRow(int row) const {
    Relayout();
    if (row < 0 || row >= rowCount_) return {};
    // The last section whose row is at or above row.
    const auto at = std::upper_bound(sectionRow_.begin(), sectionRow_.end(), row) - 1;
    const int s = int(at - sectionRow_.begin());
    // With sectionRow_ {0, 3, 4}, row 5 falls in section 2 at item 0, and row 3 gives item -1,
    // which is section 1's own row. Because sectionRow_ starts at 0, the search never goes before
    // the first section.
    const int item = row - *at - 1;
    return item < 0 ? model_->SectionIndex(s) : model_->ItemIndex(s, item);
}

int StructureList::RowOf(const QModelIndex& index) const {
    Relayout();
    const int s = StructureModel::SectionOf(index);
    // An index that belongs to no known section has no row.
    if (s < 0 || s >= int(sectionRow_.size())) return -1;
    const int item = StructureModel::ItemOf(index);
    if (item < 0) return sectionRow_[size_t(s)];
    // An item of a closed section is not shown, so it has no row either.
    if (!isExpanded(model_->SectionIndex(s))) return -1;
    return sectionRow_[size_t(s)] + 1 + item;
}

QString StructureList::Cell(int row, int column) const {
    const QModelIndex index = IndexOfRow(row);
    if (!index.isValid() || column < 0 || column >= StructureModel::kColumns) return {};
    return model_->data(index.siblingAtColumn(column)).toString();
}

bool StructureList::RowIsFolder(int row) const {
    const QModelIndex index = IndexOfRow(row);
    return index.isValid() && StructureModel::ItemOf(index) < 0;
}

bool StructureList::Expanded(int row) const {
    const QModelIndex index = IndexOfRow(row);
    // Only a section row can be open; item rows report false.
    return RowIsFolder(row) && isExpanded(index);
}

void StructureList::SetExpanded(int row, bool expanded) {
    if (!RowIsFolder(row)) return;
    // setExpanded emits expanded or collapsed, so SectionExpanded or SectionCollapsed writes the
    // change back to the section.
    framework::ChangeByCode([&] { setExpanded(IndexOfRow(row), expanded); });
}

int StructureList::ListIndex() const {
    Relayout();
    // The topmost visible selected row, computed only when marked stale; selected rows hidden in
    // closed sections are skipped.
    if (currentStale_) {
        int first = -1;
        for (const QModelIndex& index : selectionModel()->selectedRows()) {
            const int row = RowOf(index);
            if (row >= 0 && (first < 0 || row < first)) first = row;
        }
        currentRow_ = first;
        currentStale_ = false;
    }
    return currentRow_;
}

void StructureList::SetListIndex(int row) {
    const QModelIndex index = IndexOfRow(row);
    if (!index.isValid()) {
        // An out-of-range row clears the selection.
        selectionModel()->clearSelection();
        return;
    }
    // The row becomes the only selected row and the current index.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool StructureList::Selected(int row) const {
    const QModelIndex index = IndexOfRow(row);
    // The row is looked up under its own parent, since item rows and section rows live at
    // different tree levels.
    return index.isValid() && selectionModel()->isRowSelected(index.row(), index.parent());
}

void StructureList::SetSelected(int row, bool selected) {
    const QModelIndex index = IndexOfRow(row);
    if (!index.isValid()) return;
    selectionModel()->select(index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
}

int StructureList::SelCount() const {
    int count = 0;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (RowOf(index) >= 0) ++count;
    return count;
}

void StructureList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // Marked stale before the base class runs, so anything that reacts during it computes a fresh
    // current row.
    currentStale_ = true;
    QTreeView::selectionChanged(selected, deselected);
    // The current row's colour differs from the other selected rows'.
    viewport()->update();
}

// ---- the rebuild ------------------------------------------------------------------

void StructureList::UpdateList() {
    // While set, the expansion handlers leave the document alone. The catch clears it again before
    // rethrowing, so an exception cannot leave it set.
    rebuilding_ = true;
    try {
        // Rows made again start closed; rows kept open or close as their sections
        // do. Opening or closing a row of a list laid out lays out the rows
        // after it: when many are to change, the rows are made again.
        bool many = false;
        // Differences are counted only when the model already has the document's shape. Example:
        // with the limit at 16, a 17th section whose open state differs sets many and stops the
        // loop.
        if (doc_ != nullptr && model_->SameShape(*doc_)) {
            int changes = 0;
            for (int s = 0; s < model_->SectionCount() && !many; ++s) {
                const qSection* section = doc_->Sections[s].get();
                if (section != nullptr && isExpanded(model_->SectionIndex(s)) != section->IsDisclosed())
                    many = ++changes > kReopenedRowsLimit;
            }
        }
        // The result tells whether rows were made again; those start closed and are opened below
        // instead of being adjusted.
        const bool reset = model_->Rebuild(doc_, many);
        rowsStale_ = true;
        QModelIndex focused;
        if (doc_ != nullptr) {
            const int sections = model_->SectionCount();
            for (int s = 0; s < sections && s < doc_->Sections.size(); ++s) {
                const qSection* section = doc_->Sections[s].get();
                if (section == nullptr) continue;
                const QModelIndex sectionIndex = model_->SectionIndex(s);
                // Sections and their items are visited in order, so the last focused one found
                // becomes the current row.
                if (section->Focus) focused = sectionIndex;
                const bool disclosed = section->IsDisclosed();
                // Kept rows are brought into line with the section's disclosure state.
                if (!reset && isExpanded(sectionIndex) != disclosed) setExpanded(sectionIndex, disclosed);
                if (!disclosed) continue;
                if (reset) expand(sectionIndex);
                // The smaller of the model's and the document's item counts, so neither list is
                // indexed past its end.
                const int items = std::min(model_->ItemCount(s), int(section->Items.size()));
                for (int i = 0; i < items; ++i)
                    if (section->Items[i] && section->Items[i]->Focus) focused = model_->ItemIndex(s, i);
            }
        }
        // Marked stale again after the expansions above, so the next query counts rows as they now
        // stand.
        rowsStale_ = true;
        if (focused.isValid())
            selectionModel()->setCurrentIndex(focused, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            selectionModel()->clearSelection();
    } catch (...) {
        rebuilding_ = false;
        throw;
    }
    rebuilding_ = false;
    currentStale_ = true;
    // Raised only after a rebuild that did not throw.
    if (Rebuilt) Rebuilt();
}

void StructureList::SectionExpanded(const QModelIndex& index) {
    // The row layout is stale even during a rebuild, before the early return.
    rowsStale_ = true;
    if (rebuilding_ || doc_ == nullptr) return;
    const int s = StructureModel::SectionOf(index);
    if (s < 0 || s >= doc_->Sections.size() || !doc_->Sections[s]) return;
    qSection& section = *doc_->Sections[s];
    // The section is opened in the document, and its focused item, shown again, becomes the
    // selected row.
    framework::RaiseEvent([&] {
        section.Expand();
        // The row of the focused item, shown again, is the current row.
        const int items = std::min(model_->ItemCount(s), int(section.Items.size()));
        for (int i = 0; i < items; ++i)
            if (section.Items[i] && section.Items[i]->Focus)
                selectionModel()->setCurrentIndex(model_->ItemIndex(s, i),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

void StructureList::SectionCollapsed(const QModelIndex& index) {
    rowsStale_ = true;
    const int s = StructureModel::SectionOf(index);
    // The hidden rows are no longer selected.
    const int items = model_->ItemCount(s);
    if (items > 0)
        selectionModel()->select(QItemSelection(model_->ItemIndex(s, 0), model_->ItemIndex(s, items - 1)),
                                 QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (rebuilding_ || doc_ == nullptr) return;
    if (s < 0 || s >= doc_->Sections.size() || !doc_->Sections[s]) return;
    qSection& section = *doc_->Sections[s];
    framework::RaiseEvent([&] { section.Collapse(); });
}

// ---- selection queries ---------------------------------------------------------------

int StructureList::CurrentSectionIndex() const {
    // For an item row this gives the section that holds it.
    const int row = ListIndex();
    if (row < 0) return -1;
    return StructureModel::SectionOf(IndexOfRow(row));
}

int StructureList::CurrentItemIndex() const {
    const int row = ListIndex();
    // An item index is given only when exactly one row is selected; with several selected it is -1
    // even if the current row is an item.
    if (row < 0 || SelCount() != 1) return -1;
    return StructureModel::ItemOf(IndexOfRow(row));
}

bool StructureList::IsSectionSelected() const {
    const int row = ListIndex();
    return row >= 0 && SelCount() == 1 && RowIsFolder(row);
}

qSectionPtr StructureList::CurrentSection() const {
    const int s = CurrentSectionIndex();
    // The section number is checked against the document's section count before it is used.
    if (doc_ == nullptr || s < 0 || s >= doc_->Sections.size()) return nullptr;
    return doc_->Sections[s];
}

qItemPtr StructureList::CurrentItem() const {
    const int i = CurrentItemIndex();
    if (i < 0) return nullptr;
    const qSectionPtr section = CurrentSection();
    if (!section || i >= section->Items.size()) return nullptr;
    return section->Items[i];
}

// ---- clicks and keys --------------------------------------------------------------------

void StructureList::MouseDown() {
    // mousePressEvent calls this before QTreeView handles the press, so the document is given the
    // selection as it stood before this click.
    if (doc_ != nullptr) doc_->FocusItem(CurrentSectionIndex(), CurrentItemIndex());
}

bool StructureList::CellClick(int row, int column, int x) {
    // x is measured from the start of the column. Example: with column 0 at 220 pixels, only x
    // above 206 counts as hitting the icon. Any other click returns false so normal handling goes
    // on.
    if (column != 0 || x <= columnWidth(0) - kIconHotWidth || row < 0 || row >= ListCount()) return false;
    // Clicking the icon of a row that is not the sole selection selects that row alone first, so
    // the edit applies to it.
    if (ListIndex() != row || SelCount() != 1) SetListIndex(row);
    if (EditSelected) EditSelected();
    return true;
}

void StructureList::mousePressEvent(QMouseEvent* event) {
    framework::RaiseEvent([&] { MouseDown(); });
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() == Qt::LeftButton && index.isValid() &&
        event->modifiers() == Qt::NoModifier) {
        // Converts the viewport x into an offset within the clicked column, as CellClick expects.
        const int x = at.x() - header()->sectionViewportPosition(index.column());
        bool onIcon = false;
        framework::RaiseEvent([&] { onIcon = CellClick(RowOf(index), index.column(), x); });
        if (onIcon) {
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void StructureList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // A double click on a disclosure triangle opens and closes it again.
    if (index.isValid() && at.x() < visualRect(index).left()) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    // Any other double click edits the selection and never opens or closes a row.
    event->accept();
    if (EditSelected) framework::RaiseEvent(EditSelected);
}

void StructureList::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is removed so that keypad Enter counts as a plain Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier && ListIndex() >= 0) {
        event->accept();
        // Repeats are accepted but not acted on, so holding Enter down edits only once.
        if (!event->isAutoRepeat() && EditSelected) framework::RaiseEvent(EditSelected);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void StructureList::keyReleaseEvent(QKeyEvent* event) {
    // Acts on release rather than press, with the shift state read from the release event itself.
    if (event->key() == Qt::Key_Backspace && !event->isAutoRepeat()) {
        event->accept();
        const bool shiftDown = event->modifiers().testFlag(Qt::ShiftModifier);
        if (DeleteSelection) framework::RaiseEvent([&] { DeleteSelection(shiftDown); });
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

// ---- dragging -----------------------------------------------------------------------------

bool StructureList::DragRow(int row) {
    // A drag starts only with exactly one row selected and a row in range; that row is remembered
    // for the drop.
    if (SelCount() != 1 || row < 0 || row >= ListCount()) return false;
    RowBeingDragged = row;
    return true;
}

void StructureList::DragReorderRows(int newPosition) {
    const int count = ListCount();
    if (doc_ == nullptr || RowBeingDragged < 0 || RowBeingDragged >= count) return;
    const QModelIndex from = IndexOfRow(RowBeingDragged);
    const int fromSection = StructureModel::SectionOf(from);
    const int fromItem = StructureModel::ItemOf(from);
    // The row above the drop decides, except for a section dragged upward,
    // which goes before the section of the row below it.
    int target = newPosition;
    // Example: an item dragged from row 5 to position 2 targets row 1. A section dragged upward
    // keeps position 2, and position 0 always stays 0.
    if (fromItem >= 0 && newPosition < RowBeingDragged && newPosition > 0) target = newPosition - 1;
    // A drop below the last row counts as one on the last row.
    target = std::clamp(target, 0, count - 1);
    const QModelIndex to = IndexOfRow(target);

    framework::Report report;
    // The target row's section and item are passed, with item -1 when the target is a section row.
    doc_->Move(fromSection, fromItem, StructureModel::SectionOf(to), StructureModel::ItemOf(to), report);
    WindowUtils::ShowReport(report);
    // The document is marked changed and the list rebuilt from it, whatever the report contains.
    doc_->Dirty = true;
    UpdateList();
    // A snapshot that cannot be written is reported; the move stands.
    EditorCommands::SaveSnapshot(*doc_);
}

void StructureList::DropAtGap(int gap) {
    const int count = ListCount();
    // Gap runs from 0 to count. Example: dragging row 2, gap 5 places it at 4 and gap 1 at 1.
    gap = std::clamp(gap, 0, count);
    // Where the list places the row: the gap, counted without the dragged row.
    DragReorderRows(gap <= RowBeingDragged ? gap : gap - 1);
}

void StructureList::startDrag(Qt::DropActions) {
    // Drags the current row, and only if DragRow accepts it.
    if (!DragRow(ListIndex())) return;
    auto* drag = new QDrag(this);
    // The model's mime data carries kMimeType, which OwnDrag requires on the drop.
    drag->setMimeData(model_->mimeData(selectionModel()->selectedRows()));
    // The drop rebuilds the list: nothing is removed when the drag ends.
    drag->exec(Qt::MoveAction);
}

bool StructureList::OwnDrag(const QDropEvent* event) const {
    // Only a drag started by this widget and carrying the model's format is accepted.
    return event->source() == this && event->mimeData() != nullptr &&
           event->mimeData()->hasFormat(StructureModel::kMimeType);
}

void StructureList::DroppedAtGap(int gap) {
    framework::RaiseEvent([&] { DropAtGap(gap); });
}

// ---- painting ----------------------------------------------------------------------------------

QColor StructureList::RowColor(int row) const {
    // The current row is dark grey, other selected rows mid grey, and unselected rows alternate
    // between white and pale blue.
    if (row >= 0 && row == ListIndex()) return QColor(80, 80, 80);
    if (Selected(row)) return QColor(120, 120, 120);
    return row % 2 == 0 ? QColor(255, 255, 255) : QColor(240, 240, 255);
}

QColor StructureList::RowTextColor(int row) const {
    return Selected(row) ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

void StructureList::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    // The indentation takes the row's colour; a section row shows its triangle.
    const int row = RowOf(index);
    // The indentation is filled with the row's colour so the branch area matches the rest of the
    // row.
    painter->fillRect(rect, RowColor(row));
    if (StructureModel::ItemOf(index) >= 0) return;
    const int size = 8;
    // The triangle is centred half an indentation in from the right edge of the branch area.
    const QPointF centre(rect.right() - indentation() / 2.0, rect.center().y() + 0.5);
    QPainterPath triangle;
    // An open section points down; a closed one points right.
    if (isExpanded(index)) {
        triangle.moveTo(centre.x() - size / 2.0, centre.y() - size / 4.0);
        triangle.lineTo(centre.x() + size / 2.0, centre.y() - size / 4.0);
        triangle.lineTo(centre.x(), centre.y() + size / 3.0);
    } else {
        triangle.moveTo(centre.x() - size / 4.0, centre.y() - size / 2.0);
        triangle.lineTo(centre.x() + size / 3.0, centre.y());
        triangle.lineTo(centre.x() - size / 4.0, centre.y() + size / 2.0);
    }
    triangle.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Drawn in the text colour, so it turns white on selected rows.
    painter->fillPath(triangle, RowTextColor(row));
    painter->restore();
}
