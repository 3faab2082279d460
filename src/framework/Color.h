#pragma once

#include <QColor>
#include <QtGlobal>

namespace framework {

// A colour as red, green and blue of 0 to 255 packed in one number: red in bits
// 16 to 23, green in bits 8 to 15, blue in bits 0 to 7.
class Color {
public:
    constexpr Color() = default;
    // Channels outside 0..255 are clamped.
    static constexpr Color FromRGB(int red, int green, int blue) {
        return Color((Clamp(red) << 16) | (Clamp(green) << 8) | Clamp(blue));
    }
    static constexpr Color FromPacked(quint32 packed) { return Color(packed & 0xFFFFFFu); }

    constexpr int Red() const { return (value_ >> 16) & 0xFF; }
    constexpr int Green() const { return (value_ >> 8) & 0xFF; }
    constexpr int Blue() const { return value_ & 0xFF; }
    constexpr quint32 Packed() const { return value_; }

    QColor ToQColor() const { return QColor(Red(), Green(), Blue()); }

    constexpr bool operator==(const Color& o) const { return value_ == o.value_; }

private:
    constexpr explicit Color(quint32 packed) : value_(packed) {}
    static constexpr quint32 Clamp(int c) { return static_cast<quint32>(c < 0 ? 0 : (c > 255 ? 255 : c)); }
    quint32 value_ = 0;
};

} // namespace framework
