#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <array>

// When each key press reached the program, read the moment its X event comes to
// the main thread, before Qt turns it into a key event: the run window records
// a key at that reading, so that Qt's own key handling, and whatever the main
// thread did between the two, stays out of the recorded time.
//
// Installed as a native event filter, it notes the program's clock for every
// X key press (its key code and the server's time); the key event that Qt then
// makes of the press carries the same two as its native scan code and
// timestamp, and Take finds the note by them. Platforms without X events (the
// offscreen one of the tests) note nothing, and the key is then taken at the
// time it is handled.
class KeyStamps : public QAbstractNativeEventFilter {
public:
    // Notes that the press of keycode that the server stamped serverTime
    // reached the program at the clock reading stamp.
    void Note(quint32 keycode, quint32 serverTime, qint64 stamp);

    // The clock reading noted for the press that a key event with this native
    // scan code and timestamp stands for, or 0 when none was noted. That note is
    // forgotten, and every earlier one with it: key events come in the order of
    // their presses, so an earlier press that found no key event (a modifier, a
    // key for another window) never will.
    qint64 Take(quint32 scanCode, quint64 timestamp);

    // The presses noted and not yet taken.
    int Count() const { return count_; }

    // Notes X key presses (xcb events); lets every event go on to Qt.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Press {
        quint32 keycode;
        quint32 serverTime;
        qint64 stamp;
    };
    // The latest presses, oldest first from first_, in a ring: a few are
    // enough, since a key event follows its press within the same turn of the
    // event loop.
    static constexpr int kKept = 32;
    std::array<Press, kKept> presses_{};
    int first_ = 0;
    int count_ = 0;
};
