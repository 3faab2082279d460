/*
 * Keeps the value and maximum as set and maps them onto QProgressBar's range in Show, which every
 * setter and ApplyDesign call after storing.
 */
#include "framework/ProgressBar.h"

#include <algorithm>

namespace framework {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    Show();
}

void ProgressBar::SetValue(int v) {
    value_ = v;
    Show();
}

void ProgressBar::SetMaximum(int v) {
    maximum_ = v;
    Show();
}

void ProgressBar::Show() {
    // A range of 0 to 0 would make the bar a busy indicator.
    const int top = std::max(maximum_, 1);
    setRange(0, top);
    // A maximum of 50 with a value of 80 shows 50; a maximum of 0 shows 0 on a 0 to 1 range.
    setValue(maximum_ <= 0 ? 0 : std::clamp(value_, 0, top));
}

void ProgressBar::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    maximum_ = record.maximum;
    value_ = record.position;
    Show();
}

} // namespace framework
