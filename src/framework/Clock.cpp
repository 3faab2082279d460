/*
 * The installed Clock measures time from the program's start and schedules Timers. RealClock backs
 * each scheduled Timer with its own QTimer, whose timeout calls Elapse on that Timer. Install
 * moves every scheduled timer over to the new clock.
 */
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

// Sixtieths of a second: 1,500,000 µs gives 1500000 * 60 / 1000000 = 90 ticks.
qint64 Clock::Ticks() { return Microseconds() * 60 / 1000000; }

using ClockSlot = SeamSlot<Clock, RealClock>;

Clock& Clock::Get() { return ClockSlot::Get(); }

void Clock::Install(std::unique_ptr<Clock> clock) {
    if (!clock) clock = std::make_unique<RealClock>();
    QList<Timer*> running;
    // Each timer is unscheduled from the outgoing clock and scheduled again on the new one.
    if (ClockSlot::Pointer()) running = ClockSlot::Pointer()->ScheduledTimers();
    for (Timer* timer : running) timer->Unschedule();
    ClockSlot::Pointer() = std::move(clock);
    for (Timer* timer : running) timer->Schedule();
}

void Clock::Elapse(Timer& timer) { timer.Elapse(); }

void Clock::Detach(Timer& timer) { timer.clock_ = nullptr; }

// ---- RealClock

RealClock::RealClock() = default;

// Each timer is detached, so it no longer points at the ending clock, and its QTimer is deleted.
RealClock::~RealClock() {
    for (auto it = timers_.cbegin(); it != timers_.cend(); ++it) {
        Detach(*it.key());
        delete it.value();
    }
}

qint64 RealClock::Microseconds() { return ProgramTimer().nsecsElapsed() / 1000 + 1; }

QDateTime RealClock::Now() { return QDateTime::currentDateTime(); }

void RealClock::Start(Timer& timer, qint64 periodMicroseconds) {
    // This creates an empty entry for a new timer; a restarted timer reuses its QTimer.
    QTimer*& qtimer = timers_[&timer];
    if (qtimer == nullptr) {
        qtimer = new QTimer;
        qtimer->setTimerType(Qt::PreciseTimer);
        Timer* target = &timer;
        QObject::connect(qtimer, &QTimer::timeout, [target] { Elapse(*target); });
    }
    qtimer->setSingleShot(timer.Mode() == TimerMode::Single);
    // QTimer takes int milliseconds: 2500 µs gives 2 ms, and longer periods are clamped to
    // INT_MAX.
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

} // namespace framework
