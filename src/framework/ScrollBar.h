#pragma once

#include <QScrollBar>
#include <functional>

#include "framework/Control.h"

namespace framework {

// A vertical scroll bar. ValueChanged is raised whenever the value changes: by a
// person (live while the thumb is dragged, and for arrows, track and keys) or by
// code, including a change of range that pulls the value inside it.
class ScrollBar : public QScrollBar, public Control {
public:
    explicit ScrollBar(QWidget* parent);

    QWidget* Widget() override { return this; }

    int Minimum() const { return minimum(); }
    int Maximum() const { return maximum(); }
    int Value() const { return value(); }
    int LineStep() const { return singleStep(); }
    int PageStep() const { return pageStep(); }
    // A maximum below the minimum becomes the minimum (and the other way round);
    // the value is kept inside the range.
    void SetMinimum(int v);
    void SetMaximum(int v);
    void SetValue(int v);
    void SetLineStep(int v) { setSingleStep(v); }
    void SetPageStep(int v) { setPageStep(v); }

    std::function<void()> ValueChanged;

protected:
    void ApplyDesign(const ControlRecord& record) override;
};

} // namespace framework
