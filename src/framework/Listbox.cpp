#include "framework/Listbox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QValidator>

#include "framework/ControlEvents.h"
#include "framework/RuntimeException.h"

namespace framework {

namespace {

// Lists are stored as table text, whose cells are separated by chr(4) and rows by
// chr(5): either one typed or pasted into a cell would split the stored table, so
// it becomes a blank as it arrives in the cell's editor.
class PlainCellText final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        input.replace(QChar(4), QLatin1Char(' ')).replace(QChar(5), QLatin1Char(' '));
        return Acceptable;
    }
};

} // namespace

Listbox::Listbox(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click opens an editable cell at once (mousePressEvent); F2 opens the current one.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setHeaderHidden(true);
    setColumnCount(1);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionResized, this, [this] { FitLastColumn(); });
    connect(header(), &QHeaderView::sectionCountChanged, this, [this] { FitLastColumn(); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { RaiseEvent(Change); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (settingCell_ || !CellAction) return;
        const int row = indexOfTopLevelItem(item);
        RaiseEvent([this, row, column] { CellAction(row, column); });
    });
}

int Listbox::ColumnCount() const { return columnCount(); }

namespace {
// Where a row keeps the cells past the last column, on its first cell.
constexpr int kSurplusRole = Qt::UserRole + 1000;
} // namespace

void Listbox::SetColumnCount(int count) {
    CommitEdit();
    count = qBound(1, count, kMaxListColumns);
    if (count != columnCount()) {
        SetSurplus(-1, QString());
        for (int row = 0; row < topLevelItemCount(); ++row) SetSurplus(row, QString());
    }
    setColumnCount(count);
}

QString Listbox::Surplus(int row) const { return (row == -1 ? headerItem() : Item(row))->data(0, kSurplusRole).toString(); }

void Listbox::SetSurplus(int row, const QString& text) {
    QTreeWidgetItem* item = row == -1 ? headerItem() : Item(row);
    if (text.isEmpty() && !item->data(0, kSurplusRole).isValid()) return;
    settingCell_ = true;
    item->setData(0, kSurplusRole, text.isEmpty() ? QVariant() : QVariant(text));
    settingCell_ = false;
}

int Listbox::ListCount() const { return topLevelItemCount(); }

QString Listbox::Cell(int row, int column) const {
    CheckColumn(column);
    return CellText(Item(row), column);
}

QString Listbox::CellText(QTreeWidgetItem* item, int column) const {
    if (state() == QAbstractItemView::EditingState) {
        // The text typed so far into the cell's open editor, which stays open.
        if (QWidget* editor = indexWidget(indexFromItem(item, column))) {
            const QMetaProperty typed = editor->metaObject()->userProperty();
            if (typed.isValid()) return typed.read(editor).toString();
        }
    }
    return item->text(column);
}

void Listbox::SetCell(int row, int column, const QString& text) {
    CommitEdit();
    CheckColumn(column);
    QTreeWidgetItem* item = Item(row);
    settingCell_ = true;
    item->setText(column, text);
    settingCell_ = false;
}

QString Listbox::Heading(int column) const {
    CheckColumn(column);
    return headerItem()->text(column);
}

void Listbox::SetHeading(int column, const QString& text) {
    CheckColumn(column);
    headerItem()->setText(column, text);
}

QTreeWidgetItem* Listbox::NewItem(const QString& firstCell) {
    auto* item = new QTreeWidgetItem();
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    item->setText(0, firstCell);
    return item;
}

void Listbox::AddRow(const QString& firstCell) {
    CommitEdit();
    settingCell_ = true;
    ChangeByCode([&] { addTopLevelItem(NewItem(firstCell)); });
    settingCell_ = false;
}

void Listbox::InsertRow(int row, const QString& firstCell) {
    CommitEdit();
    if (row < 0 || row > topLevelItemCount())
        throw OutOfBoundsException(QStringLiteral("Listbox %1: no row %2").arg(Name()).arg(row));
    settingCell_ = true;
    ChangeByCode([&] { insertTopLevelItem(row, NewItem(firstCell)); });
    settingCell_ = false;
}

void Listbox::RemoveRow(int row) {
    CommitEdit();
    QTreeWidgetItem* item = Item(row);
    ChangeByCode([item] { delete item; });
}

void Listbox::DeleteAllRows() {
    CommitEdit();
    ChangeByCode([this] { clear(); });
}

void Listbox::AddCells(const QStringList& cells) {
    AddRow(cells.value(0));
    const int row = topLevelItemCount() - 1;
    for (int col = 1; col < qMin(int(cells.size()), columnCount()); ++col) SetCell(row, col, cells[col]);
}

QStringList Listbox::Row(int row) const {
    QStringList cells;
    QTreeWidgetItem* item = Item(row);
    for (int col = 0; col < columnCount(); ++col) cells.append(CellText(item, col));
    return cells;
}

int Listbox::ListIndex() const {
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected()) return row;
    return -1;
}

void Listbox::SetListIndex(int row) {
    CommitEdit();
    if (row < 0) {
        ChangeByCode([this] { clearSelection(); });
        return;
    }
    QTreeWidgetItem* item = Item(row);
    if (selectionMode() == QAbstractItemView::SingleSelection || !item->isSelected()) {
        ChangeByCode([&] { setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows); });
    }
}

bool Listbox::Selected(int row) const {
    return Item(row)->isSelected();
}

void Listbox::SetSelected(int row, bool on) {
    CommitEdit();
    QTreeWidgetItem* item = Item(row);
    ChangeByCode([&] { item->setSelected(on); });
}

int Listbox::SelCount() const {
    int count = 0;
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected()) ++count;
    return count;
}

void Listbox::SetColumnEditable(int column, bool on) {
    if (on)
        editable_.insert(column);
    else
        editable_.remove(column);
}

void Listbox::EditCell(int row, int column) {
    CommitEdit();
    CheckColumn(column);
    QTreeWidgetItem* item = Item(row);
    setCurrentItem(item, column);
    edit(indexFromItem(item, column), QAbstractItemView::AllEditTriggers, nullptr);
}

void Listbox::CommitEdit() const {
    if (state() != QAbstractItemView::EditingState) return;
    auto* self = const_cast<Listbox*>(this);
    const QPersistentModelIndex index = self->currentIndex();
    QPointer<QWidget> editor = self->indexWidget(index);
    if (editor == nullptr) return;
    ChangeByCode([&] {
        self->commitData(editor);
        // A handler of the change may have closed the editor or rebuilt the rows.
        if (editor != nullptr && index.isValid() && self->indexWidget(index) == editor)
            self->closeEditor(editor, QAbstractItemDelegate::NoHint);
    });
}

bool Listbox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (index.isValid() && !editable_.contains(index.column())) return false;
    if (!QTreeWidget::edit(index, trigger, event)) return false;
    edited_ = index;
    if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(index)); editor != nullptr && editor->validator() == nullptr)
        editor->setValidator(new PlainCellText(editor));
    return true;
}

// Tab and Shift+Tab in a cell editor reach here after the delegate committed
// the cell. The view's own handling would go to the cell below in the same
// column, and on the last row reopen the cell just left with its text
// selected, so that the next key replaced what was typed.
void Listbox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool back = hint == QAbstractItemDelegate::EditPreviousItem;
    if (!back && hint != QAbstractItemDelegate::EditNextItem) {
        QTreeWidget::closeEditor(editor, hint);
        return;
    }
    const QPersistentModelIndex from = edited_;
    // A handler of the committed cell may have closed its editor already,
    if (!from.isValid() || indexWidget(from) == editor) QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // rebuilt the rows, or opened another cell.
    if (!from.isValid() || state() == QAbstractItemView::EditingState) return;
    TabFromCell(from.row(), from.column(), back);
}

void Listbox::TabFromCell(int row, int column, bool back) {
    CommitEdit();
    const QModelIndex next = NextEditableCell(row, column, back);
    if (next.isValid()) {
        EditCell(next.row(), next.column());
        return;
    }
    setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    focusNextPrevChild(!back);
}

QModelIndex Listbox::NextEditableCell(int row, int column, bool back) const {
    const QHeaderView* heading = header();
    const int step = back ? -1 : 1;
    int visual = heading->visualIndex(column) + step;
    for (; row >= 0 && row < topLevelItemCount(); row += step, visual = back ? heading->count() - 1 : 0) {
        if (isRowHidden(row, QModelIndex())) continue;
        for (; visual >= 0 && visual < heading->count(); visual += step) {
            const int logical = heading->logicalIndex(visual);
            if (editable_.contains(logical) && !heading->isSectionHidden(logical)) return model()->index(row, logical);
        }
    }
    return {};
}

void Listbox::mousePressEvent(QMouseEvent* event) {
    CommitEdit();
    const QPersistentModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && CellClick && CellClick(index.row(), index.column())) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
    // One click into an editable cell selects its row and opens the cell for
    // typing, whether the row was selected before or not.
    const bool plainClick =
        event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if (plainClick && index.isValid() && !index.parent().isValid() && editable_.contains(index.column())
        && state() != QAbstractItemView::EditingState)
        EditCell(index.row(), index.column());
}

void Listbox::hideEvent(QHideEvent* event) {
    // A list whose page is left keeps no cell open. (A window that closes, or
    // goes away, leaves its cells alone: what was typed has been saved or
    // cancelled by then, and the window's handlers may be gone.)
    if (window()->isVisible()) CommitEdit();
    QTreeWidget::hideEvent(event);
}

void Listbox::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitLastColumn();
}

// The header stretches its last column over what the other columns leave, but
// never below the width that column had of its own (the default of 100 pixels,
// or its designed width) nor below the header's minimum (the font's widest
// glyph): where the others left less, the columns reached beyond the list, and
// a click into a cell scrolled every row sideways to bring that cell into view.
// The last column is given what is left as its own width, and the minimum is
// lowered when even that is less, so the stretch never makes the header wider
// than the list.
void Listbox::FitLastColumn() {
    QHeaderView* heading = header();
    // Until the list is laid out its width is no measure of the room.
    if (fitting_ || !heading->stretchLastSection() || testAttribute(Qt::WA_PendingResizeEvent)) return;
    int last = -1;
    for (int visual = heading->count() - 1; visual >= 0 && last < 0; --visual)
        if (!heading->isSectionHidden(heading->logicalIndex(visual))) last = heading->logicalIndex(visual);
    if (last < 0) return;
    const int room = std::max(0, viewport()->width() - (heading->length() - heading->sectionSize(last)));
    if (heading->sectionSize(last) <= room) return;
    const QScopedValueRollback<bool> busy(fitting_, true);
    if (heading->minimumSectionSize() > room) heading->setMinimumSectionSize(room);
    heading->resizeSection(last, room);
}

void Listbox::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    if (DoubleClick) DoubleClick();
}

void Listbox::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    SetColumnCount(record.columnCount);
    setHeaderHidden(!record.hasHeading);
    for (int col = 0; col < qMin(int(record.headings.size()), columnCount()); ++col) SetHeading(col, record.headings[col]);
    for (int col = 0; col < qMin(int(record.columnWidths.size()), columnCount()); ++col)
        if (record.columnWidths[col] > 0) setColumnWidth(col, record.columnWidths[col]);
    for (int col : record.editableColumns) SetColumnEditable(col, true);
    for (const QString& row : record.rows) AddCells(row.split(QLatin1Char('\t')));
}

QTreeWidgetItem* Listbox::Item(int row) const {
    if (row < 0 || row >= topLevelItemCount())
        throw OutOfBoundsException(QStringLiteral("Listbox %1: no row %2").arg(Name()).arg(row));
    return topLevelItem(row);
}

void Listbox::CheckColumn(int column) const {
    if (column < 0 || column >= columnCount())
        throw OutOfBoundsException(QStringLiteral("Listbox %1: no column %2").arg(Name()).arg(column));
}

} // namespace framework
