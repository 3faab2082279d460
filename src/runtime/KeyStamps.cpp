#include "runtime/KeyStamps.h"

#include <algorithm>

void KeyStamps::Note(quint32 keycode, quint32 serverTime, qint64 stamp, Source from, Origin origin) {
    const int reader = int(from);
    const std::lock_guard<std::mutex> lock(mutex_);
    // A press older than one already taken finds no key event any more (a
    // reader that fell behind); noted, it would only push out newer presses.
    // The server's milliseconds wrap around, so the difference tells.
    if (anyTaken_ && qint32(serverTime - lastTaken_) < 0) return;
    // The other reader's note of the same press: the first of that key and
    // time that this reader has not noted yet (the same key twice within a
    // millisecond is noted twice by each, in the same order).
    for (int i = 0; i < count_; ++i) {
        Press& press = presses_[(first_ + i) % kKept];
        if (press.keycode == keycode && press.serverTime == serverTime && press.stamps[reader] == 0) {
            press.stamps[reader] = stamp;
            press.keyboard = press.keyboard || origin == Origin::Keyboard;
            press.repeat = press.repeat || origin == Origin::Repeat;
            return;
        }
    }
    if (count_ == kKept) {  // the oldest gives way
        first_ = (first_ + 1) % kKept;
        --count_;
    }
    Press& press = presses_[(first_ + count_) % kKept];
    press = {keycode, serverTime, {0, 0}, origin == Origin::Keyboard, origin == Origin::Repeat};
    press.stamps[reader] = stamp;
    ++count_;
}

KeyStamps::Arrival KeyStamps::Take(quint32 scanCode, quint64 timestamp) {
    // X key codes run from 8 to 255: a key event without a native press has 0.
    if (scanCode == 0) return {};
    const std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < count_; ++i) {
        const Press& press = presses_[(first_ + i) % kKept];
        // The server's time is 32 bits of milliseconds; the event may carry it widened.
        if (press.keycode != scanCode || press.serverTime != quint32(timestamp)) continue;
        // Both are read after the press came: the earlier is the nearer (the
        // listener's, unless it was kept from running).
        const qint64 listener = press.stamps[int(Source::Listener)];
        const qint64 main = press.stamps[int(Source::MainThread)];
        qint64 stamp = listener == 0 ? main : main == 0 ? listener : std::min(listener, main);
        qint64 made = stamp;
        if (stampLength_ > 0) {
            // The reading's millisecond on the monotonic clock, and how many
            // milliseconds it came after the server's stamp (in 32 bits, which
            // wrap); a reading before the stamp would be far "after" it.
            const qint64 monotonic = stamp - programMinusMonotonic_;
            const qint64 millisecond = monotonic >= 0 ? monotonic / 1000 : (monotonic - 999) / 1000;
            const quint32 after = quint32(millisecond) - press.serverTime;
            constexpr quint32 kSameClock = 50;
            if (after <= kSameClock) {
                made = (millisecond - after) * 1000 + programMinusMonotonic_;
                stamp = std::min(stamp, made + stampLength_);
            }
        }
        first_ = (first_ + i + 1) % kKept;
        count_ -= i + 1;
        anyTaken_ = true;
        lastTaken_ = press.serverTime;
        // What the keyboard sent is a press, whatever it followed.
        return {stamp, made, press.keyboard ? Origin::Keyboard : press.repeat ? Origin::Repeat : Origin::Unknown};
    }
    return {};
}

void KeyStamps::UseServerClock(qint64 programMinusMonotonic, qint64 stampLength) {
    const std::lock_guard<std::mutex> lock(mutex_);
    programMinusMonotonic_ = programMinusMonotonic;
    stampLength_ = std::max<qint64>(stampLength, 0);
}

int KeyStamps::Count() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}

void KeyStamps::PressArrived(quint32 keycode, quint32 serverTime, qint64 stamp) {
    // A repeat's press comes right after its release, at the same time.
    bool repeat = false;
    if (keycode < released_.size()) {
        const std::lock_guard<std::mutex> lock(mutex_);
        repeat = released_[keycode] && releasedAt_[keycode] == serverTime;
        released_[keycode] = false;
    }
    Note(keycode, serverTime, stamp, Source::MainThread, repeat ? Origin::Repeat : Origin::Unknown);
}

void KeyStamps::ReleaseArrived(quint32 keycode, quint32 serverTime) {
    if (keycode >= released_.size()) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    releasedAt_[keycode] = serverTime;
    released_[keycode] = true;
}

void KeyStamps::PressHeard(quint32 keycode, quint32 serverTime, qint64 stamp, bool fromKeyboard) {
    Note(keycode, serverTime, stamp, Source::Listener, fromKeyboard ? Origin::Keyboard : Origin::Unknown);
}
