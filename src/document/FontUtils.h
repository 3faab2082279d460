#pragma once

#include <QString>

// Fonts installed on this computer.
namespace FontUtils {

// True when an installed font family bears this name. Names compare without
// regard to letter case, as the system's font matching does ("palatino" finds
// "Palatino").
bool IsFontAvailable(const QString& name);

} // namespace FontUtils
