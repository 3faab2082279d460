#include "item_editors/ItemEditorWindow.h"

#include "framework/PushButton.h"
#include "framework/TimerControl.h"

ItemEditorWindow::ItemEditorWindow(ItemKindIndex kind, const framework::WindowDesign& design)
    : DialogWindow(ItemKinds::Of(kind).editorClass, design), kind_(kind) {
    btnOK_ = Get<framework::PushButton>(QStringLiteral("btnOK"));
}

void ItemEditorWindow::OnEnablingTick(std::function<void()> rule) {
    using framework::TimerControl;
    auto* timer = dynamic_cast<TimerControl*>(Find(QStringLiteral("ButtonPrimer")));
    if (timer == nullptr) timer = Get<TimerControl>(QStringLiteral("tmrEnabler"));
    timer->Action = std::move(rule);
}
