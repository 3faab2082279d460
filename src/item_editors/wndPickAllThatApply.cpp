#include "item_editors/wndPickAllThatApply.h"

#include <QSet>

#include "framework/Listbox.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "item_editors/ItemEditorDesign.h"

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 432;
constexpr int kBase = 0;
constexpr int kExtended = 1;
constexpr int kItemText = 2;
constexpr int kUnused = 3;
} // namespace

framework::WindowDesign wndPickAllThatApply::Design() {
    using namespace framework;
    WindowDesign d = ItemEditorDesign::Window(ItemKindIndex::PickAllThatApply, kWidth, kHeight);
    d.controls = DialogWindow::SaveAndCancel(kWidth, 391);
    d.controls += ItemEditorDesign::OptionButtons(313, &wndPickAllThatApply::btnAdd, &wndPickAllThatApply::btnDelete);
    // The column title comes before the list, so that filling the window shows
    // the stored Base cells as they are.
    d.controls += ItemEditorDesign::ColumnTitle(&wndPickAllThatApply::edtColumnName);
    d.controls += ItemEditorDesign::Question(&wndPickAllThatApply::edtQuestion, {116, 51, 264, 84}, QStringLiteral("Please check all that apply:"));
    d.controls += {
        ItemEditorDesign::RecordResponseBox(ItemKindIndex::PickAllThatApply, {20, 390, 83, 22}),
        ItemEditorDesign::EnablingTimer(),
        // Base and extension take a fifth of the width each, the text the rest;
        // the fourth column is stored empty and never shown.
        List(QStringLiteral("lstOptions"), {20, 147, 360, 154}, 4)
            .Bind(&wndPickAllThatApply::lstOptions)
            .Headings({QStringLiteral("Base"), QStringLiteral("Extended"), QStringLiteral("Item Text"), QString()})
            .Widths({72, 72, 216})
            .Editable({kExtended, kItemText}),
        StaticText(QStringLiteral("StaticText2"), {20, 345, 360, 33},
                   QStringLiteral("Responses to each item will be stored in a separate column with a title composed of "
                                  "column title and an extension."))
            .Multiline(),
    };
    d.tabOrder = ItemEditorDesign::OptionListTabOrder();
    return d;
}

wndPickAllThatApply::wndPickAllThatApply() : ItemEditorWindow(ItemKindIndex::PickAllThatApply, Design()) {
    using namespace framework;
    BindMembers(this);
    lstOptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstOptions->setColumnHidden(kUnused, true);
    btnAdd->Action = [this] { btnAdd_Action(); };
    btnDelete->Action = [this] { btnDelete_Action(); };
    edtColumnName->TextChange = [this] { edtColumnName_TextChange(); };
    OnEnablingTick([this] { ButtonPrimer_Action(); });
}

QString wndPickAllThatApply::Base() const { return edtColumnName->Text() + QLatin1Char('_'); }

void wndPickAllThatApply::btnAdd_Action() {
    const QString extension = NextOptionNumber(*lstOptions, kExtended);
    lstOptions->AddCells({Base(), extension, kNewItemText, QString()});
}

void wndPickAllThatApply::btnDelete_Action() { RemoveSelectedRow(*lstOptions); }

void wndPickAllThatApply::edtColumnName_TextChange() { UpdateColumnTitle(); }

void wndPickAllThatApply::UpdateColumnTitle() {
    const QString base = Base();
    for (int row = 0; row < lstOptions->ListCount(); ++row) lstOptions->SetCell(row, kBase, base);
}

bool wndPickAllThatApply::ExtensionsDistinct() const {
    // Each box records into the column of its base and extension; column names
    // match without regard to case, so two boxes with one extension would record
    // into one column and one answer would be lost.
    QSet<QString> seen;
    for (int row = 0; row < lstOptions->ListCount(); ++row) {
        const QString extension = lstOptions->Cell(row, kExtended).toCaseFolded();
        if (seen.contains(extension)) return false;
        seen.insert(extension);
    }
    return true;
}

void wndPickAllThatApply::ButtonPrimer_Action() {
    btnDelete->SetEnabled(lstOptions->ListIndex() >= 0);
    SaveButton()->SetEnabled(!edtColumnName->Text().isEmpty() && !edtQuestion->Text().isEmpty()
                             && lstOptions->ListCount() >= 1 && ExtensionsDistinct());
}
