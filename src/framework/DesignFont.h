#pragma once

#include <QFont>
#include <QString>

namespace framework {

// Window designs place controls in pixels and size their text in points, as
// drawn for a screen of 72 dots an inch, where the two are the same. Here too a
// design point is one pixel: text keeps the room its design gave it whatever
// the screen's resolution (Qt's scaling of high-resolution screens enlarges
// positions and text alike). Every control, every designed window and the
// questionnaire's own text on screen take their sizes through this rule.
constexpr int kDesignTextSize = 12;

// The pixel size of text of that many design points; at least 1.
int DesignPixels(double points);

// base in family ("" or "System": the desktop's own), points (0 or less: the
// design size, 12), bold and italic.
QFont DesignFont(const QFont& base, const QString& family, double points, bool bold = false, bool italic = false);

} // namespace framework
