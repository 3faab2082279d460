/*
 * Gives the system's font families, or a list a test set, kept in a function-local static until
 * ClearInstalledFontsForTesting empties it.
 */
#include "framework/FontSeam.h"

#include <QFontDatabase>
#include <optional>

namespace framework {

namespace {

std::optional<QStringList>& TestFonts() {
    static std::optional<QStringList> fonts;
    return fonts;
}

} // namespace

QStringList InstalledFonts() {
    if (TestFonts()) return *TestFonts();
    return QFontDatabase::families();
}

void SetInstalledFontsForTesting(const QStringList& fonts) { TestFonts() = fonts; }

void ClearInstalledFontsForTesting() { TestFonts().reset(); }

} // namespace framework
