/*
 * Raises Action, through the toggled signal, on each change of the checked state, whether it comes
 * from a click or from code.
 */
#include "framework/CheckBox.h"

#include "framework/ControlEvents.h"

namespace framework {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::toggled, this, [this] { RaiseEvent(Action); });
}

void CheckBox::SetValue(bool on) {
    ChangeByCode([&] { setChecked(on); });
}

void CheckBox::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setText(record.caption);
    // toggled fires only when record.value differs from the current state, so Action runs only
    // then.
    setChecked(record.value);
}

} // namespace framework
