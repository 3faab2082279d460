#include "item_editors/ItemEditorWindow.h"

#include <limits>

#include "framework/Listbox.h"
#include "framework/PushButton.h"
#include "framework/Strings.h"
#include "framework/TextArea.h"
#include "framework/TimerControl.h"

ItemEditorWindow::ItemEditorWindow(ItemKindIndex kind, const framework::WindowDesign& design)
    : DialogWindow(ItemKinds::Of(kind).editorClass, design), itemKind_(kind) {
    BindMembers(this);
    // Save (also through Return) may come before the first tick, or within
    // 100 ms of a change that leaves the item incomplete: the rule runs first,
    // and nothing is stored while it keeps Save off.
    if (btnOK == nullptr) throw framework::NilObjectException(ClassName() + QStringLiteral(" has no Save button"));
    btnOK->Action = [this] {
        if (!RunEnablingRule()) return;
        btnOK_Action();
    };
    // The editors' text areas wrap their lines and scroll only vertically.
    for (framework::Control* control : Controls())
        if (auto* area = dynamic_cast<framework::TextArea*>(control)) area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

framework::MemberOf<framework::TimerControl> ItemEditorWindow::EnablingTimerMember() {
    return &ItemEditorWindow::enablingTimer_;
}

void ItemEditorWindow::OnEnablingTick(std::function<void()> rule) {
    // An editor without the timer has nowhere to run the rule.
    if (enablingTimer_ == nullptr)
        throw framework::NilObjectException(ClassName() + QStringLiteral(" has no enabling timer"));
    enablingTimer_->Action = std::move(rule);
}

bool ItemEditorWindow::RunEnablingRule() {
    if (enablingTimer_ == nullptr || !enablingTimer_->Action) return true;
    enablingTimer_->Action();
    return btnOK->Enabled();
}

void ItemEditorWindow::RemoveSelectedRow(framework::Listbox& list) {
    const int row = list.ListIndex();
    if (row >= 0) list.RemoveRow(row);
}

QString ItemEditorWindow::NextOptionNumber(const framework::Listbox& list, int column) {
    qint64 largest = 0;
    for (int row = 0; row < list.ListCount(); ++row)
        largest = qMax(largest, framework::ToInt64(framework::Val(list.Cell(row, column))));
    if (largest == std::numeric_limits<qint64>::max()) return QString::number(largest);
    return QString::number(largest + 1);
}
