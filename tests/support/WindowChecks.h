#pragma once

#include <QString>
#include <QStringList>

namespace framework {
class Control;
} // namespace framework

namespace testsupport {

// What of a control's caption its control cannot show, measured in the
// control's own font and laid out as its style lays it out (a button's margin
// and frame, a check box's indicator, a label's wrapping): one line per
// problem, "caption \"Save\" needs 80 px, has 72"; empty when every caption
// shows whole. Buttons, labels, check boxes, radio buttons, group boxes, the
// tabs of a tab panel and the designed rows of a pop-up menu have captions.
QStringList CaptionProblems(framework::Control& control);

// What of a list's columns its list cannot show: columns that reach beyond the
// list's right edge (a click into a cell there scrolls every row sideways), and
// headings wider than their column. Empty for a list whose columns all show, and
// for a control that is no list.
QStringList ColumnProblems(framework::Control& control);

} // namespace testsupport
