#include "framework/Listbox.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>

#include "framework/ControlEvents.h"
#include "framework/RuntimeException.h"

namespace framework {

Listbox::Listbox(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    setHeaderHidden(true);
    setColumnCount(1);
    header()->setStretchLastSection(true);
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

int Listbox::ListCount() const {
    CommitEdit();
    return topLevelItemCount();
}

QString Listbox::Cell(int row, int column) const {
    CommitEdit();
    CheckColumn(column);
    return Item(row)->text(column);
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
    CommitEdit();
    QStringList cells;
    QTreeWidgetItem* item = Item(row);
    for (int col = 0; col < columnCount(); ++col) cells.append(item->text(col));
    return cells;
}

int Listbox::ListIndex() const {
    CommitEdit();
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
    CommitEdit();
    return Item(row)->isSelected();
}

void Listbox::SetSelected(int row, bool on) {
    CommitEdit();
    QTreeWidgetItem* item = Item(row);
    ChangeByCode([&] { item->setSelected(on); });
}

int Listbox::SelCount() const {
    CommitEdit();
    int count = 0;
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected()) ++count;
    return count;
}

void Listbox::SetMultipleSelection(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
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
    return QTreeWidget::edit(index, trigger, event);
}

void Listbox::mousePressEvent(QMouseEvent* event) {
    CommitEdit();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && CellClick && CellClick(index.row(), index.column())) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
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
