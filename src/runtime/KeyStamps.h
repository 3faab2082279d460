#pragma once

#include <QtGlobal>
#include <array>
#include <mutex>

#include "framework/KeyArrivals.h"

// When each key press reached the program: the run window records a key at
// that moment, so that Qt's own key handling, and whatever the main thread did
// before it got to the key, stays out of the recorded time.
//
// Two readings can be noted for a press. The listener thread
// (framework::KeyListener), where there is one, reads the clock as soon as the
// X server's event reaches its own connection; the main thread reads it when
// the event comes to it, before Qt turns it into a key event (these stamps are
// installed as a native event filter: framework::KeyArrivals). Both note the
// press by its key code and the server's time; the key event that Qt then
// makes of the press carries the same two as its native scan code and
// timestamp, and Take finds the note by them and gives the earlier of its
// readings (the listener's, unless that thread was kept from running).
// Platforms without X events (the offscreen one of the tests) note nothing,
// and the key is then taken at the time it is handled.
//
// The server's time bounds a reading that came late. An X server on this
// machine stamps its events with the monotonic clock's milliseconds, the clock
// the program's clock counts too: a press was made before its stamp's
// millisecond ended (one tick of the coarse clock later, where the server reads
// that one), so a reading after that was held up on its way to the program (a
// reader not given a processor, say) and the press is taken at that bound.
// A server's time that is not this machine's clock (it would have to fall in
// the 50 ms before the reading by chance) leaves the readings as they are.
// The same server's time tells when a press was made: one made before a page
// stood (while the main thread was still leaving the page before) is no answer
// of that page, however late its key event is handled.
//
// The notes also tell a key held down from a key pressed. While a key is held,
// the X server repeats it: it sends the window a release and a press of the
// key, both with the same server time, for every repeat. The main thread sees
// the window's events in the order the server sent them, so it knows a repeat
// by the release just before it, whatever has or has not yet arrived behind it
// (Qt decides by what is queued behind the release, and takes a repeat for a
// new press when the press has not arrived yet). The listener's raw presses
// come from the keyboard alone, never from repeats: a press it saw as such is
// a press.
//
// Note and PressHeard may be called from any thread; the rest is the main
// thread's.
class KeyStamps : public framework::KeyArrivals {
public:
    // Who read the clock for a press.
    enum class Source { MainThread, Listener };
    // What the reader knows of where the press came from.
    enum class Origin {
        Unknown,
        Keyboard,  // a raw press: the keyboard's own
        Repeat,    // the server's repeat of a key held down
    };

    // Notes that the press of keycode that the server stamped serverTime
    // reached the program at the clock reading stamp, as read by from. A press
    // already noted by the other reader gets this reading beside its own.
    void Note(quint32 keycode, quint32 serverTime, qint64 stamp, Source from = Source::MainThread,
              Origin origin = Origin::Unknown);

    // What was noted of a press.
    struct Arrival {
        // The clock reading (the earlier when both readers noted it); 0 when
        // the press was not noted.
        qint64 stamp = 0;
        // When the press was made, as far as the notes tell, on the program's
        // clock: where the server's time is this machine's clock, the
        // beginning of the millisecond it stamps; otherwise the reading (the
        // press was made before it). A press made before a moment is one
        // whose `made` is earlier. 0 when the press was not noted.
        qint64 made = 0;
        // Keyboard when a raw press of it was seen; otherwise Repeat when the
        // server repeated a key held down (not a press of its own).
        Origin origin = Origin::Unknown;
    };
    // The press that a key event with this native scan code and timestamp
    // stands for. Its note is forgotten, and every earlier one with it: key
    // events come in the order of their presses, so an earlier press that
    // found no key event (a modifier, a key for another window) never will.
    Arrival Take(quint32 scanCode, quint64 timestamp);

    // Bounds the readings by the server's time from now on: the program's
    // clock reads programMinusMonotonic microseconds more than the monotonic
    // clock, and a press is made at most stampLength microseconds after the
    // millisecond the server stamps on it begins (framework::KeyListener's
    // MonotonicOffset and StampLength tell both).
    void UseServerClock(qint64 programMinusMonotonic, qint64 stampLength);

    // The presses noted and not yet taken.
    int Count() const;

    // The main thread's note of a press, a repeat when it came right after its
    // key's release at the same server time.
    void PressArrived(quint32 keycode, quint32 serverTime, qint64 stamp) override;
    // Releases are kept, to tell repeats by.
    void ReleaseArrived(quint32 keycode, quint32 serverTime) override;
    // The listener's note of a press.
    void PressHeard(quint32 keycode, quint32 serverTime, qint64 stamp, bool fromKeyboard) override;

private:
    struct Press {
        quint32 keycode;
        quint32 serverTime;
        qint64 stamps[2];  // by Source; 0 where that reader has not noted it
        bool keyboard;     // a reader saw it come from the keyboard
        bool repeat;       // a reader saw it as a repeat
    };
    // The latest presses, oldest first from first_, in a ring: a few are
    // enough, since a key event follows its press within the same turn of the
    // event loop.
    static constexpr int kKept = 32;
    mutable std::mutex mutex_;
    std::array<Press, kKept> presses_{};
    int first_ = 0;
    int count_ = 0;
    // Set by UseServerClock; no bound while stampLength_ is 0.
    qint64 programMinusMonotonic_ = 0;
    qint64 stampLength_ = 0;
    // The server's time of the press taken last.
    bool anyTaken_ = false;
    quint32 lastTaken_ = 0;
    // The server's time of each key's last release that the main thread saw.
    std::array<quint32, 256> releasedAt_{};
    std::array<bool, 256> released_{};
};
