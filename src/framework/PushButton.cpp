#include "framework/PushButton.h"

#include "framework/ControlEvents.h"

namespace framework {

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { RaiseEvent(Action); });
}

void PushButton::Push() {
    if (isEnabled()) ChangeByCode([this] { click(); });
}

void PushButton::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setText(record.caption);
    setDefault(record.isDefault);
    cancel_ = record.isCancel;
}

} // namespace framework
