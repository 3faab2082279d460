#include "framework/CheckBox.h"

namespace framework {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::toggled, this, [this] {
        if (Action) Action();
    });
}

void CheckBox::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setText(record.caption);
    setChecked(record.value);
}

} // namespace framework
