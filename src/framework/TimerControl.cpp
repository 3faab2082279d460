/*
 * Forwards each firing of the wrapped Timer to Action, and sets the period and then the mode from
 * a control's design record.
 */
#include "framework/TimerControl.h"

namespace framework {

TimerControl::TimerControl() {
    timer_.Action = [this] {
        if (Action) Action();
    };
}

void TimerControl::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    timer_.SetPeriod(record.period);
    // A timerMode of 2 repeats, 1 fires once, and any other value leaves the timer Off.
    timer_.SetMode(record.timerMode == 2 ? TimerMode::Multiple
                   : record.timerMode == 1 ? TimerMode::Single
                                           : TimerMode::Off);
}

} // namespace framework
