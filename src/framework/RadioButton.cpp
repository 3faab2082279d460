/*
 * Adapts QRadioButton as a Control; Action is raised only when toggled reports the button turning
 * on, never when it turns off.
 */
#include "framework/RadioButton.h"

#include "framework/ControlEvents.h"

namespace framework {

RadioButton::RadioButton(QWidget* parent) : QRadioButton(parent) {
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RaiseEvent(Action);
    });
}

void RadioButton::SetValue(bool on) {
    ChangeByCode([&] { setChecked(on); });
}

void RadioButton::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setText(record.caption);
    setChecked(record.value);
}

} // namespace framework
