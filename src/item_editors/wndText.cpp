/*
 * Edits a text item. Design builds a resizable window and the constructor sets its size bounds. On
 * the first showing, setVisible calls KeepStoredFormat, which adds a stored format that popMode
 * lacks and selects it.
 */
#include "item_editors/wndText.h"

#include "document/DialogState.h"
#include "framework/PopupMenu.h"
#include "framework/Strings.h"
#include "item_editors/ItemEditorDesign.h"

namespace {
const QString kFormatKey = QStringLiteral("format");
} // namespace

framework::WindowDesign wndText::Design() {
    using namespace framework;
    WindowDesign d = ItemEditorDesign::Window(ItemKindIndex::Text, 400, 300);
    d.resizable = true;
    const QList<ControlRecord> rightBottom = DialogWindow::SaveAndCancel(d.width, 264);
    d.controls = rightBottom;
    // Each control of the bottom row gets Locks(true, false, false, true), unlike the text area's
    // four true values, so the row keeps its place against the bottom while the text area grows.
    const auto leftBottom = [](ControlRecord r) { return r.Locks(true, false, false, true); };
    d.controls += {
        Area(QStringLiteral("theText"), {20, 14, 360, 204}).Locks(true, true, true, true),
        leftBottom(ItemEditorDesign::RecordResponseBox(ItemKindIndex::Text, {20, 264, 80, 20})),
        leftBottom(StaticText(QStringLiteral("StaticText1"), {128, 231, 54, 20}, QStringLiteral("Width"))
                       .Align(Qt::AlignRight | Qt::AlignVCenter)),
        leftBottom(StaticText(QStringLiteral("StaticText2"), {260, 231, 54, 20}, QStringLiteral("Height"))
                       .Align(Qt::AlignRight | Qt::AlignVCenter)),
        leftBottom(Field(QStringLiteral("edtWidth"), {194, 230, 54, 22}, QStringLiteral("100%")).Align(Qt::AlignRight | Qt::AlignVCenter)),
        leftBottom(Field(QStringLiteral("edtHeight"), {326, 230, 54, 22}, QStringLiteral("60px")).Align(Qt::AlignRight | Qt::AlignVCenter)),
        leftBottom(Popup(QStringLiteral("popMode"), {20, 230, 96, 20}, {QStringLiteral("Plain"), QStringLiteral("Bold")})
                       .Bind(&wndText::popMode)),
    };
    return d;
}

wndText::wndText() : ItemEditorWindow(ItemKindIndex::Text, Design()) {
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Lifts any upper bound on the size, so the window can grow without limit.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    BindMembers(this);
}

void wndText::setVisible(bool visible) {
    // The dialog runner has filled the window before it shows it.
    if (visible && !shownBefore_) {
        // Set before the call, so later hides and shows never add the row again.
        shownBefore_ = true;
        KeepStoredFormat();
    }
    ItemEditorWindow::setVisible(visible);
}

void wndText::KeepStoredFormat() {
    // Only while the runner runs this editor on an item: its settings are the
    // dialog's, filled into the window just before it is shown.
    if (DictionaryUtils::DialogDoc() == nullptr || DictionaryUtils::DialogSaved()) return;
    const framework::DictionaryPtr settings = DictionaryUtils::DialogSettings();
    // With no settings or no "format" key, the pop-up stays as it was filled.
    if (!settings || !settings->HasKey(kFormatKey)) return;
    const QString stored = settings->Value(kFormatKey);
    if (stored.isEmpty()) return;
    for (int row = 0; row < popMode->ListCount(); ++row)
        if (framework::EqualsNoCase(popMode->List(row), stored)) return;
    popMode->AddRow(stored);
    // Selects the new last row: with Plain and Bold present, "html" becomes row 2.
    popMode->SetListIndex(popMode->ListCount() - 1);
}
