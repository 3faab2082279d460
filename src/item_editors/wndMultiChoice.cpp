/*
 * Builds the multiple-choice editor from the shared design pieces plus a two-column option list,
 * and wires Add, Delete and the ButtonPrimer rule. Add numbers each new option through
 * NextOptionNumber, and the rule allows Save only with a question, a column title and at least
 * kRequiredOptions rows.
 */
#include "item_editors/wndMultiChoice.h"

#include "framework/Listbox.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "item_editors/ItemEditorDesign.h"

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 391;
constexpr int kRequiredOptions = 2;
} // namespace

framework::WindowDesign wndMultiChoice::Design() {
    using namespace framework;
    WindowDesign d = ItemEditorDesign::Window(ItemKindIndex::MultipleChoice, kWidth, kHeight);
    // Save and Cancel sit at top 355, below the Add and Delete row at 313 and level with the
    // hidden record box at 354.
    d.controls = DialogWindow::SaveAndCancel(kWidth, 355);
    d.controls += ItemEditorDesign::OptionButtons(313, &wndMultiChoice::btnAdd, &wndMultiChoice::btnDelete);
    d.controls += ItemEditorDesign::ColumnTitle(&wndMultiChoice::edtColumnName);
    d.controls += ItemEditorDesign::Question(&wndMultiChoice::edtQuestion);
    d.controls += {
        ItemEditorDesign::RecordResponseBox(ItemKindIndex::MultipleChoice, {20, 354, 83, 22}),
        ItemEditorDesign::EnablingTimer(),
        // The caption takes three quarters of the width, the value the rest.
        List(QStringLiteral("lstOptions"), {20, 147, 360, 154}, 2)
            .Bind(&wndMultiChoice::lstOptions)
            .Headings({QStringLiteral("Option"), QStringLiteral("Value")})
            .Widths({270})
            .Editable({0, 1}),
    };
    d.tabOrder = ItemEditorDesign::OptionListTabOrder();
    return d;
}

wndMultiChoice::wndMultiChoice() : ItemEditorWindow(ItemKindIndex::MultipleChoice, Design()) {
    using namespace framework;
    BindMembers(this);
    lstOptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    btnAdd->Action = [this] { btnAdd_Action(); };
    btnDelete->Action = [this] { btnDelete_Action(); };
    OnEnablingTick([this] { ButtonPrimer_Action(); });
}

void wndMultiChoice::btnAdd_Action() {
    // With values "1", "4" and "2" in column 1 the new option gets "5"; an empty list gives "1".
    const QString value = NextOptionNumber(*lstOptions, 1);
    lstOptions->AddCells({QStringLiteral("Untitled"), value});
}

void wndMultiChoice::btnDelete_Action() { RemoveSelectedRow(*lstOptions); }

void wndMultiChoice::ButtonPrimer_Action() {
    btnDelete->SetEnabled(lstOptions->ListIndex() >= 0);
    // With the question and column title filled, two or more rows enable Save, while a single row
    // leaves it off.
    SaveButton()->SetEnabled(!edtQuestion->Text().isEmpty() && lstOptions->ListCount() >= kRequiredOptions
                             && !edtColumnName->Text().isEmpty());
}
