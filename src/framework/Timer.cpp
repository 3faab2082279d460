#include "framework/Timer.h"

#include "framework/Clock.h"

#include <algorithm>

namespace framework {

Timer::Timer() = default;

Timer::~Timer() { Unschedule(); }

void Timer::SetMode(TimerMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    if (mode_ == TimerMode::Off)
        Unschedule();
    else
        Schedule();
}

void Timer::SetPeriod(int milliseconds) {
    if (milliseconds == period_) return;
    period_ = milliseconds;
    if (mode_ != TimerMode::Off) Schedule();
}

void Timer::Reset() {
    if (mode_ != TimerMode::Off) Schedule();
}

void Timer::Schedule() {
    Clock& clock = Clock::Get();
    if (clock_ != nullptr && clock_ != &clock) Unschedule();
    clock_ = &clock;
    clock.Start(*this, qint64(std::max(period_, 1)) * 1000);
}

void Timer::Unschedule() {
    if (clock_ == nullptr) return;
    Clock* clock = clock_;
    clock_ = nullptr;
    clock->Stop(*this);
}

void Timer::Elapse() {
    if (mode_ == TimerMode::Single) {
        mode_ = TimerMode::Off;
        Unschedule();
    }
    // The action runs from a copy: it may destroy this timer, and with it Action.
    // Nothing of the timer is touched after the call.
    const std::function<void()> action = Action;
    if (action) action();
}

} // namespace framework
