#include "framework/KeyArrivals.h"

#include <cstring>

#include "framework/Clock.h"

namespace framework {

bool KeyArrivals::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // An xcb event: the response type in byte 0 (its top bit marks an event sent
    // by another client), for a key press (2) or release (3) the key code in
    // byte 1 and the server's time in bytes 4 to 7.
    if (message == nullptr || eventType != "xcb_generic_event_t") return false;
    const auto* bytes = static_cast<const unsigned char*>(message);
    const int type = bytes[0] & 0x7f;
    if (type != 2 && type != 3) return false;
    const qint64 now = Clock::Get().Microseconds();
    const quint8 keycode = bytes[1];
    quint32 serverTime = 0;
    std::memcpy(&serverTime, bytes + 4, sizeof serverTime);
    if (type == 3) ReleaseArrived(keycode, serverTime);
    else PressArrived(keycode, serverTime, now);
    return false;
}

} // namespace framework
