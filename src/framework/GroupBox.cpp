#include "framework/GroupBox.h"

namespace framework {

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent) {}

void GroupBox::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setTitle(record.caption);
}

} // namespace framework
