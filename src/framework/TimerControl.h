#pragma once

#include <functional>

#include "framework/Control.h"
#include "framework/Timer.h"

namespace framework {

// The timer of a window design: a non-visual control over the framework Timer
// (so it runs on virtual time in tests). It stops when its window closes.
class TimerControl : public Control {
public:
    TimerControl();

    QWidget* Widget() override { return nullptr; }

    TimerMode Mode() const { return timer_.Mode(); }
    void SetMode(TimerMode mode) { timer_.SetMode(mode); }
    int Period() const { return timer_.Period(); }
    void SetPeriod(int milliseconds) { timer_.SetPeriod(milliseconds); }
    void Reset() { timer_.Reset(); }

    std::function<void()> Action;

protected:
    void ApplyDesign(const ControlRecord& record) override;

private:
    Timer timer_;
};

} // namespace framework
