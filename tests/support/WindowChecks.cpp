/*
 * Checks whether a control's texts fit the room its widget gives them, and returns each shortfall
 * as a readable line; an empty list means everything fits. CaptionProblems chooses a measurement
 * by widget kind (push button, check or radio box, label, group box, tab panel, combo box). It
 * asks the widget's style for the rectangle the text is drawn in, and compares that with the width
 * and height the widget's font gives the text. ColumnProblems checks that a tree view's columns
 * fit its viewport, and that each visible heading fits its section. Both return an empty list for
 * a control without a widget of a kind they check.
 */
#include "support/WindowChecks.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTreeView>

#include "framework/Control.h"
#include "framework/TabPanel.h"

namespace testsupport {

QStringList CaptionProblems(framework::Control& control) {
    QStringList problems;
    QWidget* w = control.Widget();
    if (w == nullptr) return problems;
    const QFontMetrics fm(w->font());
    // Appends only when needed exceeds room: needed 120, room 100 gives "caption "OK" needs 120
    // px, has 100".
    const auto tooBig = [&](const QString& what, const QString& text, int needed, int room) {
        if (needed > room)
            problems.append(QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(what, text).arg(needed).arg(room));
    };
    QStyle* style = w->style();
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        if (button->text().isEmpty()) return problems;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Marked as default so the style lays out the contents as it does for this button.
        if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        // The caption and the style's margin, between the frames.
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // With TextShowMnemonic an ampersand that marks a shortcut takes no width, as on screen.
        const QSize text = fm.size(Qt::TextShowMnemonic, button->text());
        tooBig(QStringLiteral("caption"), button->text(), text.width() + margin, room.width());
        tooBig(QStringLiteral("caption's height"), button->text(), text.height(), room.height());
    } else if (qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr) {
        // Both kinds derive from QAbstractButton, which holds the text.
        auto* box = static_cast<QAbstractButton*>(w);
        if (box->text().isEmpty()) return problems;
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // Beside the indicator and the space after it.
        const QStyle::SubElement contents =
            qobject_cast<QCheckBox*>(w) != nullptr ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        const QRect room = style->subElementRect(contents, &option, box);
        const QSize text = fm.size(Qt::TextShowMnemonic, box->text());
        tooBig(QStringLiteral("caption"), box->text(), text.width(), room.width());
        tooBig(QStringLiteral("caption's height"), box->text(), text.height(), room.height());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        // A label showing a pixmap has no text to fit.
        if (label->text().isEmpty() || !label->pixmap().isNull()) return problems;
        const QRect room = label->contentsRect();
        int flags = Qt::TextExpandTabs;
        if (label->wordWrap()) flags |= Qt::TextWordWrap;
        // A height of 1 << 20 leaves the height open, so the rectangle reports every line the text
        // wraps to within the label's width; without wrapping, the width can come out wider than
        // the room.
        const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, label->text());
        tooBig(QStringLiteral("text"), label->text(), needed.width(), room.width());
        tooBig(QStringLiteral("text's height"), label->text(), needed.height(), room.height());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (group->title().isEmpty()) return problems;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = group->alignment();
        const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const int text = fm.size(Qt::TextShowMnemonic, group->title()).width();
        // Needed is the label's left edge plus the wider of the text and the label's rectangle:
        // left 8, text 90, rectangle 80 gives 98, a problem in a group 95 px wide.
        tooBig(QStringLiteral("title"), group->title(), title.left() + std::max(text, title.width()), group->width());
    } else if (auto* panel = dynamic_cast<framework::TabPanel*>(&control)) {
        // Every tab in the bar, each as wide as its caption.
        auto* bar = panel->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        for (int i = 0; bar != nullptr && i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            // right() + 1 is the tab's right edge: a tab at x 0 and 60 wide has right() 59, so it
            // needs 60 px of the bar.
            tooBig(QStringLiteral("tab"), bar->tabText(i), tab.right() + 1, bar->width());
            // The tab's width includes its padding, so this catches only captions wider than the
            // whole tab.
            tooBig(QStringLiteral("tab"), bar->tabText(i), fm.horizontalAdvance(bar->tabText(i)), tab.width());
        }
    } else if (auto* popup = qobject_cast<QComboBox*>(w)) {
        // The rows of the design (rows the program adds, such as the fonts of
        // the computer, are the computer's).
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.editable = popup->isEditable();
        option.frame = popup->hasFrame();
        const QRect room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
        // The style draws the row one pixel in from either side.
        for (const QString& row : control.Design().rows)
            tooBig(QStringLiteral("row"), row, fm.horizontalAdvance(row) + 2, room.width());
    }
    return problems;
}

QStringList ColumnProblems(framework::Control& control) {
    QStringList problems;
    auto* list = qobject_cast<QTreeView*>(control.Widget());
    if (list == nullptr) return problems;
    const QHeaderView* heading = list->header();
    // The header's length is the sum of its visible section sizes.
    if (heading->length() > list->viewport()->width())
        problems.append(QStringLiteral("columns %1 px wide in a list %2 px wide")
                            .arg(heading->length())
                            .arg(list->viewport()->width()));
    // With the header hidden, only the total width is checked.
    if (list->isHeaderHidden()) return problems;
    const QFontMetrics fm(heading->font());
    // The margin is counted on both sides of the text: a PM_HeaderMargin of 4 adds 8.
    const int margin = 2 * heading->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, heading);
    for (int column = 0; column < heading->count(); ++column) {
        if (heading->isSectionHidden(column)) continue;
        const QString text = list->model()->headerData(column, Qt::Horizontal).toString();
        const int needed = fm.horizontalAdvance(text) + margin;
        if (needed > heading->sectionSize(column))
            problems.append(QStringLiteral("heading \"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(heading->sectionSize(column)));
    }
    return problems;
}

} // namespace testsupport
