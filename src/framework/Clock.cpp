#include "framework/Clock.h"
#include "framework/SeamSlot.h"

#include "framework/Timer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace framework {

namespace {

QElapsedTimer& ProgramTimer() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// Starts the program's stopwatch while static objects are made, before main.
[[maybe_unused]] const bool programTimerStarted = (ProgramTimer(), true);

} // namespace

// ---- Clock

Clock::~Clock() = default;

qint64 Clock::Ticks() { return Microseconds() * 60 / 1000000; }

using ClockSlot = SeamSlot<Clock, RealClock>;

Clock& Clock::Get() { return ClockSlot::Get(); }

void Clock::Install(std::unique_ptr<Clock> clock) {
    if (!clock) clock = std::make_unique<RealClock>();
    QList<Timer*> running;
    if (ClockSlot::Pointer()) running = ClockSlot::Pointer()->ScheduledTimers();
    for (Timer* timer : running) timer->Unschedule();
    ClockSlot::Pointer() = std::move(clock);
    for (Timer* timer : running) timer->Schedule();
}

void Clock::Elapse(Timer& timer) { timer.Elapse(); }

void Clock::Detach(Timer& timer) { timer.clock_ = nullptr; }

// ---- RealClock

RealClock::RealClock() = default;

RealClock::~RealClock() {
    for (auto it = timers_.cbegin(); it != timers_.cend(); ++it) {
        Detach(*it.key());
        delete it.value();
    }
}

qint64 RealClock::Microseconds() { return ProgramTimer().nsecsElapsed() / 1000 + 1; }

QDateTime RealClock::Now() { return QDateTime::currentDateTime(); }

void RealClock::Start(Timer& timer, qint64 periodMicroseconds) {
    QTimer*& qtimer = timers_[&timer];
    if (qtimer == nullptr) {
        qtimer = new QTimer;
        qtimer->setTimerType(Qt::PreciseTimer);
        Timer* target = &timer;
        QObject::connect(qtimer, &QTimer::timeout, [target] { Elapse(*target); });
    }
    qtimer->setSingleShot(timer.Mode() == TimerMode::Single);
    qtimer->start(static_cast<int>(std::min<qint64>(periodMicroseconds / 1000, INT_MAX)));
}

void RealClock::Stop(Timer& timer) {
    QTimer* qtimer = timers_.take(&timer);
    if (qtimer == nullptr) return;
    // The timer may be stopped from inside its own timeout signal.
    qtimer->stop();
    QObject::disconnect(qtimer, nullptr, nullptr, nullptr);
    qtimer->deleteLater();
}

QList<Timer*> RealClock::ScheduledTimers() const { return timers_.keys(); }

// ---- VirtualClock

VirtualClock::VirtualClock() : base_(StartTime()) {}

VirtualClock::~VirtualClock() {
    for (const Pending& p : pending_) Detach(*p.timer);
}

QDateTime VirtualClock::StartTime() { return QDateTime(QDate(2024, 3, 4), QTime(9, 30, 0), Qt::LocalTime); }

qint64 VirtualClock::Microseconds() { return micros_; }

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
