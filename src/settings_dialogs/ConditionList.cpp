/*
 * A list of conditions with three columns of fixed order, whose widths are recomputed as 40/20/40
 * per cent of the viewport whenever the list is resized. Event_Open, which the constructor calls,
 * sets up the columns and builds the operator menu once from OperatorCaptions; ShowConditionMenu
 * reads the entries back from that menu. A left click in an operator cell selects the row and pops
 * up the menu, and the chosen caption's first word is written into the cell. ApplyDesign runs the
 * column setup again after the design record has been applied.
 */
#include "settings_dialogs/ConditionList.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QResizeEvent>

#include "framework/ChooserSeam.h"
#include "framework/Strings.h"

namespace {

// The share of the list's width each column takes, in per cent.
constexpr int kColumnShares[] = {40, 20, 40};
// Column indices, matching the order of kColumnShares.
constexpr int kTitleColumn = 0;
constexpr int kOperatorColumn = 1;
constexpr int kValueColumn = 2;

} // namespace

ConditionList::ConditionList(QWidget* parent) : framework::Listbox(parent) { Event_Open(); }

const QStringList& ConditionList::OperatorCaptions() {
    // The fifth caption has no closing parenthesis.
    static const QStringList captions = {
        QStringLiteral("= (equals / is among)"), QStringLiteral("!= (not equal / is not among)"),
        QStringLiteral("< (less than)"),         QStringLiteral("> (greater than)"),
        QStringLiteral("<= (less than or equal to"), QStringLiteral(">= (greater than or equal to)"),
    };
    return captions;
}

void ConditionList::Event_Open() {
    SetUpColumns();
    conditionMenu_ = std::make_unique<framework::MenuItem>(QStringLiteral("ConditionMenu"));
    for (const QString& caption : OperatorCaptions())
        conditionMenu_->Append(std::make_unique<framework::MenuItem>(QString(), caption));
}

void ConditionList::SetUpColumns() {
    SetColumnCount(3);
    SetHasHeading(true);
    SetHeading(kTitleColumn, QStringLiteral("Column Title"));
    SetHeading(kOperatorColumn, QStringLiteral("Condition"));
    SetHeading(kValueColumn, QStringLiteral("Value(s)"));
    SetColumnEditable(kTitleColumn, true);
    SetColumnEditable(kOperatorColumn, false);
    SetColumnEditable(kValueColumn, true);
    // Users cannot drag the column widths; ApplyColumnWidths alone sets them.
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setSectionsMovable(false);
    // The last column takes up what integer division leaves. At a width of 357 the shares give
    // 142, 71 and 142, and the third column stretches to 144.
    header()->setStretchLastSection(true);
    ApplyColumnWidths();
}

void ConditionList::ApplyDesign(const framework::ControlRecord& record) {
    framework::Listbox::ApplyDesign(record);
    // The list's own columns hold whatever the design record says.
    SetUpColumns();
}

void ConditionList::ApplyColumnWidths() {
    const int width = viewport()->width();
    // Integer arithmetic: width × share is truncated to whole pixels.
    for (int col = 0; col < 3; ++col) setColumnWidth(col, width * kColumnShares[col] / 100);
}

void ConditionList::resizeEvent(QResizeEvent* event) {
    framework::Listbox::resizeEvent(event);
    ApplyColumnWidths();
}

bool ConditionList::Event_CellClick(int row, int column, int, int) {
    // The operator column is not editable, so this menu is the only way its value changes.
    if (column == kOperatorColumn) {
        SetListIndex(row);
        ShowConditionMenu();
    }
    // Title and value cells are editable; the list opens their editor at the click.
    return false;
}

void ConditionList::mousePressEvent(QMouseEvent* event) {
    // Any open cell editor is committed first, so its text is kept before the click moves the
    // selection or opens another cell.
    CommitEdit();
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // Other buttons, clicks on empty space and clicks on child rows get the list's normal
    // handling.
    if (event->button() != Qt::LeftButton || !index.isValid() || index.parent().isValid()) {
        framework::Listbox::mousePressEvent(event);
        return;
    }
    const int row = index.row();
    const int column = index.column();
    const QRect cell = visualRect(index);
    // x and y are passed relative to the clicked cell's top-left corner.
    if (Event_CellClick(row, column, at.x() - cell.left(), at.y() - cell.top())) {
        event->accept();
        return;
    }
    framework::Listbox::mousePressEvent(event);
}

void ConditionList::AddCondition() {
    AddRow(QStringLiteral("Edit column"));
    // AddRow appends, so the new condition is the last row.
    const int row = ListCount() - 1;
    SetCell(row, kOperatorColumn, QStringLiteral("="));
    SetCell(row, kValueColumn, QStringLiteral("Edit value"));
}

void ConditionList::RemoveCondition() {
    const int row = ListIndex();
    if (row < 0) return;
    RemoveRow(row);
    // Clearing the selection here is why wndConditions then calls its change handler to disable
    // "-".
    SetListIndex(-1);
}

void ConditionList::ShowConditionMenu() {
    QStringList entries;
    for (int i = 0; i < conditionMenu_->Count(); ++i) entries.append(conditionMenu_->Item(i)->Text());
    const QString chosen = framework::ChooserSeam::Get().PopupMenu(QStringLiteral("Condition"), entries, QCursor::pos());
    // An empty result means the menu was dismissed.
    if (chosen.isEmpty()) return;
    const int row = ListIndex();
    if (row < 0) return;
    // Field 1 of the caption split at blanks is the symbol: "<= (less than or equal to" stores
    // "<=".
    SetCell(row, kOperatorColumn, framework::NthField(chosen, QStringLiteral(" "), 1));
}
