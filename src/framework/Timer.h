#pragma once

#include <functional>

namespace framework {

class Clock;

// Calls Action after a period, once or repeatedly, on the installed Clock: on the
// event loop with the real clock, inside VirtualClock::Advance with the virtual one.
// Destroying a timer unschedules it, also from inside its own Action.
class Timer {
public:
    enum class Mode { Off, Single, Multiple };

    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Off stops the timer. Single fires once and then turns Off; Multiple fires every
    // period. Changing to Single or Multiple starts the period from now; setting the
    // mode the timer already has changes nothing.
    void SetMode(Mode mode);
    // The member function hides the type's name; declare variables as TimerMode.
    Mode Mode() const { return mode_; }

    // Milliseconds between firings; a period below 1 ms counts as 1 ms. Giving a
    // running timer a different period starts the new period from now.
    void SetPeriod(int milliseconds);
    int Period() const { return period_; }

    // Starts the period afresh from now; nothing when the timer is Off.
    void Reset();

    std::function<void()> Action;

private:
    friend class Clock;
    void Schedule();
    void Unschedule();
    void Elapse();

    enum Mode mode_ = Mode::Off;
    int period_ = 1000;
    Clock* clock_ = nullptr; // the clock the timer is scheduled with, if any
};

// Timer::Mode under a name that the member function Timer::Mode() does not hide:
// TimerMode mode = timer.Mode();
using TimerMode = enum Timer::Mode;

} // namespace framework
