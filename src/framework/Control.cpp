/*
 * Forwards each shared control property to the control's widget. A non-visual control, which has
 * no widget, reads as hidden and disabled, has empty bounds, and ignores the setters. Bounds are
 * translated between the window's content coordinates and the widget's parent when the control
 * lies inside another widget, such as a tab panel page. ApplyDesign pushes a design record's font,
 * colours, place, enabling, visibility and help tag onto the widget.
 */
#include "framework/Control.h"

#include <QWidget>

#include "framework/DesignFont.h"
#include "framework/Window.h"

namespace framework {

Control::~Control() = default;

void Control::SetHelpTag(const QString& tag) {
    // The tag is stored even without a widget, so HelpTag still answers for a non-visual control.
    helpTag_ = tag;
    if (QWidget* w = Widget(); w != nullptr && w->toolTip() != tag) w->setToolTip(tag);
}

bool Control::Visible() const {
    const QWidget* w = Widget();
    // isHidden is true only after the widget itself was hidden, unlike isVisible, which also
    // follows its ancestors.
    return w != nullptr && !w->isHidden();
}

void Control::SetVisible(bool visible) {
    if (QWidget* w = Widget()) w->setVisible(visible);
}

bool Control::Enabled() const {
    const QWidget* w = Widget();
    return w != nullptr && w->isEnabled();
}

void Control::SetEnabled(bool enabled) {
    if (QWidget* w = Widget()) w->setEnabled(enabled);
}

QRect Control::Bounds() const {
    const QWidget* w = Widget();
    if (w == nullptr) return QRect();
    // A widget directly on the content, or with no parent or window yet, already has its geometry
    // in window coordinates.
    if (window_ == nullptr || w->parentWidget() == nullptr || w->parentWidget() == window_->Content())
        return w->geometry();
    // Example: a widget at (5, 5) on a page placed at (10, 30) in the content reports (15, 35).
    return QRect(w->parentWidget()->mapTo(window_->Content(), w->pos()), w->size());
}

void Control::SetBounds(const QRect& bounds) {
    QWidget* w = Widget();
    if (w == nullptr) return;
    if (window_ == nullptr || w->parentWidget() == nullptr || w->parentWidget() == window_->Content()) {
        w->setGeometry(bounds);
        return;
    }
    // This is the inverse of Bounds: window coordinates are mapped back into the parent's
    // coordinates before they are set.
    w->setGeometry(QRect(w->parentWidget()->mapFrom(window_->Content(), bounds.topLeft()), bounds.size()));
}

void Control::ApplyDesign(const ControlRecord& record) {
    QWidget* w = Widget();
    if (w != nullptr) {
        w->setFont(DesignFont(w->font(), record.fontName, record.fontSize, record.bold, record.italic));
        if (record.textColor.isValid() || record.backColor.isValid()) {
            QPalette palette = w->palette();
            // The designed text colour is the enabled control's: a disabled one
            // keeps the desktop's disabled colour, so that it looks disabled.
            if (record.textColor.isValid())
                for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                        palette.setColor(group, role, record.textColor);
            // Base is the role painted behind the text of text-entry widgets and lists.
            if (record.backColor.isValid()) palette.setColor(QPalette::Base, record.backColor);
            w->setPalette(palette);
        }
        SetBounds(record.place);
        w->setEnabled(record.enabled);
        // Explicitly, so that a member added to a shown window shows too.
        w->setVisible(record.visible);
    }
    // This runs outside the widget check, so a non-visual control still receives its help tag.
    SetHelpTag(record.helpTag);
}

} // namespace framework
