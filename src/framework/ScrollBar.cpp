/*
 * Wraps a vertical QScrollBar so that each valueChanged from Qt, whether from a person or from
 * code, becomes a ValueChanged event through RaiseEvent; the setters wrap their Qt calls in
 * ChangeByCode.
 */
#include "framework/ScrollBar.h"

#include "framework/ControlEvents.h"

namespace framework {

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    // With tracking on, valueChanged fires at every step of a drag, not only on release.
    setTracking(true);
    connect(this, &QScrollBar::valueChanged, this, [this] { RaiseEvent(ValueChanged); });
}

void ScrollBar::SetMinimum(int v) {
    ChangeByCode([&] { setMinimum(v); });
}

void ScrollBar::SetMaximum(int v) {
    ChangeByCode([&] { setMaximum(v); });
}

void ScrollBar::SetValue(int v) {
    ChangeByCode([&] { setValue(v); });
}

void ScrollBar::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    // No handler is connected yet: the design raises nothing.
    setRange(record.minimum, record.maximum);
    // The value is set after the range so the design position is clamped into the design's range,
    // not the default one.
    setValue(record.position);
    setSingleStep(record.lineStep);
    setPageStep(record.pageStep);
}

} // namespace framework
