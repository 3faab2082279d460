#pragma once

#include <QString>

class QKeyEvent;

namespace framework {

// The key of a key press as the program's key handlers see it: a one-character
// text, the typed character or, for the keys that type none, its old character
// code (8 backspace, 9 tab, 13 return, 27 escape, 28-31 arrows left, right, up,
// down, 127 delete, 1 home, 4 end, 11 page up, 12 page down, 3 enter). Empty for
// keys without one (a lone modifier).
QString KeyText(const QKeyEvent& event);

} // namespace framework
