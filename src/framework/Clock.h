#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QtGlobal>
#include <memory>
#include <vector>

class QTimer;

namespace framework {

class Timer;

// The program's sense of time: a microsecond count since the program started, the
// local wall time, and the scheduling of every framework Timer. One clock is
// installed at a time; the real one unless a test installs a VirtualClock.
class Clock {
public:
    virtual ~Clock();

    // Microseconds since the program started; never 0, so that 0 can stand for "not yet".
    virtual qint64 Microseconds() = 0;
    // The local wall time.
    virtual QDateTime Now() = 0;
    // Sixtieths of a second since the program started, from Microseconds.
    qint64 Ticks();

    // The installed clock; a RealClock until another is installed.
    static Clock& Get();
    // Replaces the installed clock (nullptr installs a RealClock). Timers that were
    // running move to the new clock and start their period afresh there.
    static void Install(std::unique_ptr<Clock> clock);

protected:
    friend class Timer;
    // Schedules timer to elapse periodMicroseconds from now, replacing any earlier
    // schedule of it; the clock calls Elapse(timer) when it is due, and again every
    // period while the timer's mode is Multiple.
    virtual void Start(Timer& timer, qint64 periodMicroseconds) = 0;
    // Forgets timer; harmless when it is not scheduled.
    virtual void Stop(Timer& timer) = 0;
    virtual QList<Timer*> ScheduledTimers() const = 0;

    static void Elapse(Timer& timer);
    // Tells a scheduled timer that this clock no longer knows it (the clock is going).
    static void Detach(Timer& timer);
};

// Time as the system tells it; timers run on the Qt event loop.
class RealClock : public Clock {
public:
    RealClock();
    ~RealClock() override;

    qint64 Microseconds() override;
    QDateTime Now() override;

protected:
    void Start(Timer& timer, qint64 periodMicroseconds) override;
    void Stop(Timer& timer) override;
    QList<Timer*> ScheduledTimers() const override;

private:
    QHash<Timer*, QTimer*> timers_;
};

} // namespace framework
