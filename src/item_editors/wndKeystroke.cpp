/*
 * Builds and runs the keystroke editor. Design lays out the column title, a two-column key and
 * feedback list, the continue box and the "+" and "-" buttons. The constructor wires their
 * handlers and the tab order, and installs a delegate that draws special keys by label. The
 * ButtonPrimer rule given to OnEnablingTick keeps "-" and Save in step with the list and the
 * column title on every tick.
 */
#include "item_editors/wndKeystroke.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include "framework/CheckBox.h"
#include "framework/Listbox.h"
#include "framework/PushButton.h"
#include "framework/TextField.h"
#include "item_editors/ItemEditorDesign.h"

namespace {

// Draws the cells of keys that type no visible character by their labels.
class KeyCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override {
        // Only the drawing changes; the model keeps the cell's text, so the two characters of "\t"
        // are what the settings store.
        const QString label = wndKeystroke::CellLabel(value.toString());
        return label.isEmpty() ? QStyledItemDelegate::displayText(value, locale) : label;
    }
};

} // namespace

framework::WindowDesign wndKeystroke::Design() {
    using namespace framework;
    WindowDesign d = ItemEditorDesign::Window(ItemKindIndex::Keystroke, 400, 352);
    // Save and Cancel sit at top 316, below the note at 280.
    d.controls = DialogWindow::SaveAndCancel(d.width, 316);
    d.controls += {
        Field(QStringLiteral("edtColumnName"), {117, 14, 263, 22}).Bind(&wndKeystroke::edtColumnName),
        ItemEditorDesign::RecordResponseBox(ItemKindIndex::Keystroke, {20, 312, 83, 22}),
        StaticText(QStringLiteral("StaticText8"), {20, 15, 84, 20}, QStringLiteral("Column Title")),
        ItemEditorDesign::EnablingTimer(),
        List(QStringLiteral("lstOptions"), {20, 47, 360, 189}, 2)
            .Bind(&wndKeystroke::lstOptions)
            .Headings({QStringLiteral("Key"), QStringLiteral("Feedback")})
            .Widths({180, 180})
            .Editable({0, 1}),
        Check(QStringLiteral("chkContinueAfterKeystroke"), {75, 248, 305, 20},
              QStringLiteral("Continue (exit section) after keystroke"))
            .Bind(&wndKeystroke::chkContinueAfterKeystroke),
        StaticText(QStringLiteral("StaticText1"), {20, 280, 360, 20},
                   QStringLiteral("Note: you can hide the continue button in Section > Timing"))
            .Size(11)
            .Align(Qt::AlignHCenter | Qt::AlignTop),
        Button(QStringLiteral("btnRemove"), {41, 235, 22, 22}, QStringLiteral("-"))
            .Bind(&wndKeystroke::btnRemove)
            .Disabled(),
        Button(QStringLiteral("btnAdd"), {20, 235, 22, 22}, QStringLiteral("+")).Bind(&wndKeystroke::btnAdd),
    };
    return d;
}

wndKeystroke::wndKeystroke() : ItemEditorWindow(ItemKindIndex::Keystroke, Design()) {
    using namespace framework;
    BindMembers(this);

    // The square "+" and "-" never take the keyboard focus; the author tabs from
    // the column title to the keys and on to the continue box.
    btnAdd->setFocusPolicy(Qt::NoFocus);
    btnRemove->setFocusPolicy(Qt::NoFocus);
    setTabOrder(edtColumnName, lstOptions);
    setTabOrder(lstOptions, chkContinueAfterKeystroke->Widget());

    // The list is the delegate's parent, so the delegate is deleted with the list.
    lstOptions->setItemDelegate(new KeyCellDelegate(lstOptions));
    lstOptions->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstOptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Stretch shares the list's width between the two columns as it resizes.
    lstOptions->header()->setSectionResizeMode(QHeaderView::Stretch);
    lstOptions->header()->setSectionsMovable(false);

    btnAdd->Action = [this] { btnAdd_Action(); };
    btnRemove->Action = [this] { btnRemove_Action(); };
    lstOptions->CellClick = [this](int row, int column) { return lstOptions_CellClick(row, column); };
    OnEnablingTick([this] { ButtonPrimer_Action(); });
}

QString wndKeystroke::CellLabel(const QString& cellText) {
    // The escapes are the lower-case ones the stored-text decoding knows.
    if (cellText == QLatin1String(" ")) return QStringLiteral("[space]");
    // Compared as the two-character text backslash plus letter, not as a tab or newline character,
    // since the list keeps the escapes unexpanded.
    if (cellText == QLatin1String("\\t")) return QStringLiteral("[tab]");
    if (cellText == QLatin1String("\\n")) return QStringLiteral("[return]");
    return QString();
}

void wndKeystroke::btnAdd_Action() {
    // A new row starts with the placeholder key "Key" and the feedback "None" in column 1; "Key"
    // decodes to three characters, so the row has no effect at run time until the author edits it.
    lstOptions->AddRow(QStringLiteral("Key"));
    lstOptions->SetCell(lstOptions->ListCount() - 1, 1, QStringLiteral("None"));
}

void wndKeystroke::btnRemove_Action() {
    const int row = lstOptions->ListIndex();
    if (row < 0) return;
    lstOptions->RemoveRow(row);
    // No other row becomes selected: "-" waits for the author's next choice.
    lstOptions->SetListIndex(-1);
}

bool wndKeystroke::lstOptions_CellClick(int, int) {
    // Both columns are editable: the list goes on to select the row and open the
    // clicked cell for typing.
    return false;
}

void wndKeystroke::ButtonPrimer_Action() {
    // With no selection ListIndex is negative, so "-" stays off. Save needs one row and a column
    // title whatever the keys hold: a single row "Key" already passes.
    btnRemove->SetEnabled(lstOptions->ListIndex() >= 0);
    SaveButton()->SetEnabled(lstOptions->ListCount() > 0 && !edtColumnName->Text().isEmpty());
}
