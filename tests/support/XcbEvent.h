#pragma once

#include <QtGlobal>
#include <array>
#include <cstring>

namespace testsupport {

// An xcb event of 32 bytes as the X server sends it: response type, detail (the
// key code), sequence, time.
inline std::array<unsigned char, 32> XcbEvent(unsigned char type, unsigned char keycode, quint32 serverTime) {
    std::array<unsigned char, 32> bytes{};
    bytes[0] = type;
    bytes[1] = keycode;
    std::memcpy(bytes.data() + 4, &serverTime, sizeof serverTime);
    return bytes;
}

} // namespace testsupport
