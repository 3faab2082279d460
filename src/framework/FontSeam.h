#pragma once

#include <QStringList>

namespace framework {

// The names of the font families installed on this computer, as the system
// lists them; a test may put a list of its own in their place.
QStringList InstalledFonts();

// From now on InstalledFonts gives fonts, until the next call or
// ClearInstalledFontsForTesting.
void SetInstalledFontsForTesting(const QStringList& fonts);
// InstalledFonts asks the system again.
void ClearInstalledFontsForTesting();

} // namespace framework
