/*
 * Simulated time for tests: micros_ counts microseconds, and Now maps them onto wall time from
 * base_, the wall time at microsAtBase_, a pair that SetNow resets. Start and Stop keep pending_,
 * one entry per timer with its due time, period and start order; Advance fires the entries due up
 * to its target, earliest first.
 */
#include "framework/VirtualClock.h"

#include <algorithm>

#include "framework/Timer.h"

namespace framework {

VirtualClock::VirtualClock() : base_(StartTime()) {}

VirtualClock::~VirtualClock() {
    for (const Pending& p : pending_) Detach(*p.timer);
}

QDateTime VirtualClock::StartTime() { return QDateTime(QDate(2024, 3, 4), QTime(9, 30, 0), Qt::LocalTime); }

qint64 VirtualClock::Microseconds() { return micros_; }

// Whole milliseconds since the last SetNow: micros_ 2501 with microsAtBase_ 1 adds 2 ms, the
// remaining 500 µs dropped by integer division.
QDateTime VirtualClock::Now() { return base_.addMSecs((micros_ - microsAtBase_) / 1000); }

void VirtualClock::SetNow(const QDateTime& now) {
    base_ = now;
    microsAtBase_ = micros_;
}

void VirtualClock::Advance(qint64 microseconds) {
    if (microseconds <= 0) return;
    const qint64 target = micros_ + microseconds;
    for (;;) {
        // Looked up afresh after every firing: an action may have changed the schedule.
        auto next = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->due > target) continue;
            if (next == pending_.end() || it->due < next->due || (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == pending_.end()) break;
        Timer* timer = next->timer;
        // A due time already past, from a period of zero or less, leaves time where it is.
        micros_ = std::max(micros_, next->due);
        if (timer->Mode() == TimerMode::Multiple)
            next->due += next->period; // keeps its place among timers due at the same instant
        else
            pending_.erase(next);
        Elapse(*timer);
    }
    micros_ = std::max(micros_, target);
}

void VirtualClock::Start(Timer& timer, qint64 periodMicroseconds) {
    // Removing any old entry first keeps one entry per timer, and a restart takes a new, later
    // order.
    Stop(timer);
    pending_.push_back({&timer, micros_ + periodMicroseconds, periodMicroseconds, nextOrder_++});
}

void VirtualClock::Stop(Timer& timer) {
    std::erase_if(pending_, [&timer](const Pending& p) { return p.timer == &timer; });
}

QList<Timer*> VirtualClock::ScheduledTimers() const {
    std::vector<Pending> byOrder = pending_;
    std::sort(byOrder.begin(), byOrder.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
    QList<Timer*> timers;
    for (const Pending& p : byOrder) timers.append(p.timer);
    return timers;
}

} // namespace framework
