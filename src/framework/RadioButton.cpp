#include "framework/RadioButton.h"

namespace framework {

RadioButton::RadioButton(QWidget* parent) : QRadioButton(parent) {
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on && Action) Action();
    });
}

void RadioButton::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setText(record.caption);
    setChecked(record.value);
}

} // namespace framework
