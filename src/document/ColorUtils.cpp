#include "document/ColorUtils.h"

#include "framework/Strings.h"

namespace ColorUtils {

framework::Color brightness(framework::Color c, double f) {
    const quint32 packed = c.Packed();
    const int red = static_cast<int>((packed >> 16) & 0xFF);
    const int green = static_cast<int>((packed >> 8) & 0xFF);
    const int blue = static_cast<int>(packed & 0xFF);
    // ToInt32 drops the fraction and saturates (a NaN factor gives 0), so no
    // product is undefined; FromRGB then clamps each result into 0..255.
    return framework::Color::FromRGB(framework::ToInt32(red * f), framework::ToInt32(green * f),
                                     framework::ToInt32(blue * f));
}

} // namespace ColorUtils
