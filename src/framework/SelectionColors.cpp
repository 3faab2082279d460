/*
 * Rebuilds a control's highlight colours from the application palette for that widget. While the
 * control is focused, the standard highlight colours are used; otherwise the highlight becomes
 * transparent and selected text takes the control's plain text colour.
 */
#include "framework/SelectionColors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace framework {

void ShowSelectionOnlyWithFocus(QWidget& control, bool focused) {
    QPalette colors = control.palette();
    // The standard colours come from the application, not the control, because an earlier call may
    // already have blanked the control's own highlight.
    const QPalette standard = QApplication::palette(&control);
    // A disabled control has no focus: its selection is never shown.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool shown = focused && group != QPalette::Disabled;
        colors.setColor(group, QPalette::Highlight,
                        shown ? standard.color(group, QPalette::Highlight) : QColor(Qt::transparent));
        colors.setColor(group, QPalette::HighlightedText,
                        shown ? standard.color(group, QPalette::HighlightedText) : colors.color(group, QPalette::Text));
    }
    // The palette is set only on a real change, which avoids a repaint and a palette-change event
    // each time this is called.
    if (colors != control.palette()) control.setPalette(colors);
}

} // namespace framework
