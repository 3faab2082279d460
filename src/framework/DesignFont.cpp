/*
 * Converts design point sizes to pixel sizes one for one and builds fonts from a base font with a
 * chosen family, size and style.
 */
#include "framework/DesignFont.h"

#include <algorithm>
#include <cmath>

namespace framework {

int DesignPixels(double points) {
    // NaN, zero and negative sizes all fail this test and give 1.
    if (!(points > 0)) return 1;
    return static_cast<int>(std::lround(std::clamp(points, 1.0, 10000.0)));
}

QFont DesignFont(const QFont& base, const QString& family, double points, bool bold, bool italic) {
    QFont font = base;
    if (!family.isEmpty() && family.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0 &&
        family.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) != 0)
        font.setFamily(family);
    // A non-positive size falls back to 12, so 0 gives 12 pixels.
    font.setPixelSize(DesignPixels(points > 0 ? points : kDesignTextSize));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace framework
