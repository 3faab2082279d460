/*
 * Wraps a non-editable QComboBox as a Control whose row edits and choice changes raise Change
 * through one connection to currentIndexChanged. Each change made by code runs inside
 * ChangeByCode. The row-index methods check bounds first and throw OutOfBoundsException before
 * anything changes.
 */
#include "framework/PopupMenu.h"

#include "framework/ControlEvents.h"
#include "framework/RuntimeException.h"

namespace framework {

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // currentIndexChanged fires for code changes too, such as adding to an empty list or clearing,
    // so those raise Change as well.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { RaiseEvent(Change); });
}

QString PopupMenu::List(int row) const {
    if (row < 0 || row >= count())
        throw OutOfBoundsException(QStringLiteral("PopupMenu %1: no row %2").arg(Name()).arg(row));
    return itemText(row);
}

void PopupMenu::AddRow(const QString& text) {
    ChangeByCode([&] { addItem(text); });
}

void PopupMenu::AddRows(const QStringList& texts) {
    ChangeByCode([&] {
        for (const QString& t : texts) addItem(t);
    });
}

void PopupMenu::InsertRow(int row, const QString& text) {
    // row may equal count(), which appends: with 3 rows, 0 to 3 are accepted.
    if (row < 0 || row > count())
        throw OutOfBoundsException(QStringLiteral("PopupMenu %1: no row %2").arg(Name()).arg(row));
    ChangeByCode([&] { insertItem(row, text); });
}

void PopupMenu::RemoveRow(int row) {
    // Called only for its bounds check, which throws for a row that does not exist.
    List(row);
    ChangeByCode([&] { removeItem(row); });
}

void PopupMenu::DeleteAllRows() {
    ChangeByCode([this] { clear(); });
}

void PopupMenu::SetListIndex(int row) {
    // With 3 rows the accepted values are -1 to 2; -1 clears the choice.
    if (row < -1 || row >= count())
        throw OutOfBoundsException(QStringLiteral("PopupMenu %1: no row %2").arg(Name()).arg(row));
    ChangeByCode([&] { setCurrentIndex(row); });
}

void PopupMenu::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    // addItem to an empty combo box chooses the first row; the design says which.
    AddRows(record.rows);
    // A design index outside the rows, such as 5 with 3 rows, leaves no choice rather than
    // throwing.
    setCurrentIndex(record.listIndex >= 0 && record.listIndex < count() ? record.listIndex : -1);
}

} // namespace framework
