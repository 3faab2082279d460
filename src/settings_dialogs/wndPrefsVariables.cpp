// The "Randomization" page of the questionnaire settings: the random variables
// (name, and the values text "value,weight;value,weight;" in the hidden second
// cell) and the values of the variable last clicked, written back at every change.

#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/Strings.h"
#include "settings_dialogs/wndPrefs.h"
#include "shell/EditableListbox.h"

namespace {

const QString kSemicolon = QStringLiteral(";");
const QString kComma = QStringLiteral(",");

void AddValueRow(EditableListbox* list, const QString& value, const QString& weight) {
    list->AddCells({value, weight});
    list->topLevelItem(list->topLevelItemCount() - 1)->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

void wndPrefs::RandomVariables_CellClick(int, int, int, int) {
    // The list has made the clicked row current; the name cell is editable by
    // design, so the list's own click handling goes on to edit it.
    EditVariables();
}

void wndPrefs::btnAddVariable_Action() { RandomVariables->AddCells({QStringLiteral("Name this variable"), QString()}); }

void wndPrefs::btnDeleteVariable_Action() {
    const int row = RandomVariables->MyIndex;
    if (row < 0 || row >= RandomVariables->ListCount()) return;
    RandomVariables->RemoveRow(row);
    // No variable is current afterwards: nothing can be written into the row
    // that moved into its place.
    RandomVariables->MyIndex = -1;
    RandomVariables->SetListIndex(-1);
    valuesRow_ = -1;
    lstValues->DeleteAllRows();
    lstValues->MyIndex = -1;
    RandomVariables->viewport()->update();
}

void wndPrefs::lstValues_CellTextChange(int, int) { SaveVariables(); }

void wndPrefs::lstValues_CellClick(int row, int, int, int) {
    // Both columns are editable by design; the row is selected at once.
    if (row >= 0 && row < lstValues->topLevelItemCount()) lstValues->SetListIndex(row);
}

void wndPrefs::btnAddValue_Action() {
    AddValueRow(lstValues, QStringLiteral("Edit value here"), QStringLiteral("1"));
    SaveVariables();
}

void wndPrefs::btnDeleteValue_Action() {
    const int row = lstValues->MyIndex;
    if (row < 0 || row >= lstValues->ListCount()) return;
    lstValues->RemoveRow(row);
    // The row that moved into its place becomes current, or none after the last.
    if (row >= lstValues->ListCount()) lstValues->MyIndex = -1;
    lstValues->viewport()->update();
    SaveVariables();
}

void wndPrefs::EditVariables() {
    // A value still being edited belongs to the variable shown so far.
    lstValues->CommitEdit();
    lstValues->DeleteAllRows();
    lstValues->MyIndex = -1;
    const int current = RandomVariables->MyIndex;
    if (current < 0 || current >= RandomVariables->ListCount()) {
        valuesRow_ = -1;
        return;
    }
    valuesRow_ = current;
    const QStringList pieces = framework::Fields(RandomVariables->Cell(current, 1), kSemicolon);
    for (const QString& piece : pieces) {
        const QString value = framework::NthField(piece, kComma, 1);
        if (value.isEmpty()) continue;
        const QString weight = framework::NthField(piece, kComma, 2);
        AddValueRow(lstValues, value, framework::Val(weight) > 0 ? weight : QStringLiteral("0"));
    }
}

void wndPrefs::SaveVariables() {
    // The values go to the variable they were loaded from, even when a click on
    // another variable has just made that one current.
    if (valuesRow_ < 0 || valuesRow_ >= RandomVariables->ListCount()) return;
    QString text;
    for (int row = 0; row < lstValues->ListCount(); ++row) {
        QString value = lstValues->Cell(row, 0);
        value.remove(QLatin1Char(',')).remove(QLatin1Char(';'));
        const double number = framework::Val(lstValues->Cell(row, 1));
        QString weight = framework::Str(number);
        if (!(number > 0)) {
            weight = QStringLiteral("0");
            lstValues->SetCell(row, 1, weight);
        }
        text += value + kComma + weight + kSemicolon;
    }
    RandomVariables->SetCell(valuesRow_, 1, text);
}

void wndPrefs::valueEnabler_Action() {
    // Reading the lists leaves a cell being typed into open; the caption shows
    // the name as typed so far.
    const int current = RandomVariables->MyIndex;
    const bool hasVariable = RandomVariables->ListIndex() >= 0 && current >= 0 && current < RandomVariables->ListCount();
    if (hasVariable) {
        txtValues->SetText(RandomVariables->Cell(current, 0));
    } else {
        txtValues->SetText(QStringLiteral("Select a variable"));
    }
    txtValues->SetEnabled(hasVariable);
    btnAddValue->SetEnabled(hasVariable);
    btnDeleteVariable->SetEnabled(hasVariable);
    btnDeleteValue->SetEnabled(lstValues->MyIndex >= 0 && lstValues->MyIndex < lstValues->ListCount());
}
