#include "framework/PushButton.h"

namespace framework {

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Action) Action();
    });
}

void PushButton::Push() {
    if (isEnabled()) click();
}

void PushButton::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setText(record.caption);
    setDefault(record.isDefault);
    cancel_ = record.isCancel;
}

} // namespace framework
