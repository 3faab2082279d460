#pragma once

#include <QColor>
#include <QtGlobal>

namespace framework {

// A colour as red, green and blue of 0 to 255 packed in one number: red in bits
// 16 to 23, green in bits 8 to 15, blue in bits 0 to 7.
//
// Hue, saturation and value are real numbers from 0 to 1 (a hue of 1 is the red
// of hue 0 again): value is the largest channel over 255, saturation the share
// of it that the smallest channel does not reach, hue the place on the colour
// circle, red 0, yellow 1/6, green 2/6, cyan 3/6, blue 4/6, magenta 5/6. Greys
// have hue and saturation 0, black value 0 as well. Every colour comes back
// unchanged from its own hue, saturation and value through FromHSV.
class Color {
public:
    constexpr Color() = default;
    // Channels outside 0..255 are clamped to the nearer end.
    static constexpr Color FromRGB(int red, int green, int blue) {
        return Color((Clamp(red) << 16) | (Clamp(green) << 8) | Clamp(blue));
    }
    static constexpr Color FromPacked(quint32 packed) { return Color(packed & 0xFFFFFFu); }
    // The colour of hue, saturation and value, each channel rounded to the nearest
    // whole number (so a value of 0.5 gives 128). The hue is taken modulo 1, so
    // -0.25 and 1.75 are 0.75; saturation and value outside 0..1 are clamped to
    // the nearer end. A NaN counts as 0.
    static Color FromHSV(double hue, double saturation, double value);

    constexpr int Red() const { return (value_ >> 16) & 0xFF; }
    constexpr int Green() const { return (value_ >> 8) & 0xFF; }
    constexpr int Blue() const { return value_ & 0xFF; }
    constexpr quint32 Packed() const { return value_; }

    // In [0, 1); 0 for greys.
    double Hue() const;
    // In [0, 1]; 0 for greys.
    double Saturation() const;
    // In [0, 1]: the largest channel over 255.
    double Value() const;

    QColor ToQColor() const { return QColor(Red(), Green(), Blue()); }

    constexpr bool operator==(const Color& o) const { return value_ == o.value_; }

private:
    constexpr explicit Color(quint32 packed) : value_(packed) {}
    static constexpr quint32 Clamp(int c) { return static_cast<quint32>(c < 0 ? 0 : (c > 255 ? 255 : c)); }
    quint32 value_ = 0;
};

} // namespace framework
