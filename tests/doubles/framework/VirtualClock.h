#pragma once

#include <QDateTime>
#include <QList>
#include <QtGlobal>
#include <vector>

#include "framework/Clock.h"

namespace framework {

// Time that passes only when a test advances it. Timers fire inside Advance, in
// the order they fall due; timers due at the same instant fire in the order they
// were started.
class VirtualClock : public Clock {
public:
    VirtualClock();
    ~VirtualClock() override;

    // Starts at 1 and moves only with Advance.
    qint64 Microseconds() override;
    // Starts at StartTime() and moves with Advance.
    QDateTime Now() override;
    void SetNow(const QDateTime& now);

    // Moves time forward, firing every timer that falls due on the way; at the
    // moment a timer fires, Microseconds and Now read its due time. A timer's
    // action may start, stop or delete timers. Negative amounts are ignored.
    void Advance(qint64 microseconds);
    void AdvanceMilliseconds(int milliseconds) { Advance(qint64(milliseconds) * 1000); }

    // How many timers are waiting to fire.
    int ScheduledCount() const { return static_cast<int>(pending_.size()); }

    // The wall time a new virtual clock shows.
    static QDateTime StartTime();

protected:
    void Start(Timer& timer, qint64 periodMicroseconds) override;
    void Stop(Timer& timer) override;
    QList<Timer*> ScheduledTimers() const override;

private:
    struct Pending {
        Timer* timer;
        qint64 due;
        qint64 period;
        quint64 order; // when it was started, to break ties between equal due times
    };

    qint64 micros_ = 1;
    QDateTime base_;
    qint64 microsAtBase_ = 1;
    quint64 nextOrder_ = 0;
    std::vector<Pending> pending_;
};

} // namespace framework
