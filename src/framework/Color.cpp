/*
 * Converts between packed RGB colours and hue, saturation and value. FromHSV finds which sixth of
 * the colour circle the hue lies in and builds the channels from the value and three derived
 * levels p, q and t. Hue, Saturation and Value read the rounded channels back. NaN inputs are
 * treated as 0 before any arithmetic.
 */
#include "framework/Color.h"

#include <algorithm>
#include <cmath>

namespace framework {

namespace {

double Finite(double x) { return std::isnan(x) ? 0.0 : x; }

int Channel(double fraction) { return static_cast<int>(std::lround(fraction * 255.0)); }

} // namespace

Color Color::FromHSV(double hue, double saturation, double value) {
    double h = Finite(hue);
    h -= std::floor(h);
    if (!(h < 1.0)) h = 0.0; // a tiny negative hue can round up to 1, and an infinite one gives NaN
    const double s = std::clamp(Finite(saturation), 0.0, 1.0);
    const double v = std::clamp(Finite(value), 0.0, 1.0);

    const double sector = h * 6.0;
    // Even with h below 1, h * 6 can round up to exactly 6.0, so the min keeps i in the last
    // sector.
    const int i = std::min(static_cast<int>(sector), 5);
    // Worked example: hue 0.25 gives sector 1.5, so i is 1 and f is 0.5. With s and v of 1, q is
    // 0.5 and p is 0, which gives RGB (128, 255, 0).
    const double f = sector - i;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    switch (i) {
    case 0: return FromRGB(Channel(v), Channel(t), Channel(p));
    case 1: return FromRGB(Channel(q), Channel(v), Channel(p));
    case 2: return FromRGB(Channel(p), Channel(v), Channel(t));
    case 3: return FromRGB(Channel(p), Channel(q), Channel(v));
    case 4: return FromRGB(Channel(t), Channel(p), Channel(v));
    default: return FromRGB(Channel(v), Channel(p), Channel(q));
    }
}

double Color::Hue() const {
    const int r = Red(), g = Green(), b = Blue();
    const int max = std::max({r, g, b});
    const int delta = max - std::min({r, g, b});
    if (delta == 0) return 0.0;
    double sector;
    if (max == r) sector = static_cast<double>(g - b) / delta;       // -1 .. 1
    else if (max == g) sector = 2.0 + static_cast<double>(b - r) / delta;
    else sector = 4.0 + static_cast<double>(r - g) / delta;
    // Red largest with blue above green gives a negative sector: (255, 0, 128) gives -128/255,
    // about -0.50, then 5.50 after adding 6, so the hue is about 0.92.
    if (sector < 0.0) sector += 6.0;
    return sector / 6.0;
}

double Color::Saturation() const {
    const int max = std::max({Red(), Green(), Blue()});
    // Black has no largest channel to divide by.
    if (max == 0) return 0.0;
    return static_cast<double>(max - std::min({Red(), Green(), Blue()})) / max;
}

double Color::Value() const { return std::max({Red(), Green(), Blue()}) / 255.0; }

} // namespace framework
