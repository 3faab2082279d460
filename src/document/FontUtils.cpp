/*
 * Scans the installed font families afresh on each call, comparing each with the name while
 * ignoring letter case.
 */
#include "document/FontUtils.h"

#include "framework/FontSeam.h"
#include "framework/Strings.h"

namespace FontUtils {

bool IsFontAvailable(const QString& name) {
    const QStringList fonts = framework::InstalledFonts();
    for (const QString& font : fonts) {
        if (framework::EqualsNoCase(font, name)) return true;
    }
    return false;
}

} // namespace FontUtils
