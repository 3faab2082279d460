/*
 * Implements the link label. Qt show, press, move, release, enter and leave events are turned into
 * the Event_ methods. Those methods switch the palette's WindowText colour among InactiveColor,
 * HiliteColor and ActiveColor. A left press sets beingClicked; a release inside runs Action and,
 * if the click is not handled, opens the label's text through SystemSeam's ShowURL. pointerInside_
 * keeps enter and exit paired whether they come from Qt or from drags.
 */
#include "shell/urlText.h"

#include <QMouseEvent>

#include "framework/SystemSeam.h"

urlText::urlText(QWidget* parent) : framework::Label(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

framework::Color urlText::TextColor() const {
    const QColor colour = palette().color(QPalette::WindowText);
    // Only red, green and blue are carried over; the alpha of the palette colour is dropped.
    return framework::Color::FromRGB(colour.red(), colour.green(), colour.blue());
}

void urlText::SetTextColor(framework::Color colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour.ToQColor());
    setPalette(p);
}

void urlText::Event_Open() {
    if (opened_) return;
    // Only the first show records the colour, so showing the label again after a hover does not
    // take the hover colour as the resting one.
    opened_ = true;
    InactiveColor = TextColor();
}

bool urlText::Event_MouseDown(int, int) {
    beingClicked = true;
    SetTextColor(ActiveColor);
    return true;
}

void urlText::Event_MouseEnter() {
    pointerInside_ = true;
    SetTextColor(beingClicked ? ActiveColor : HiliteColor);
}

void urlText::Event_MouseExit() {
    pointerInside_ = false;
    SetTextColor(InactiveColor);
}

void urlText::Event_MouseUp(int x, int y) {
    if (!beingClicked) return;
    beingClicked = false;
    // The test is strict, so edge pixels count as outside. For a width of 100, only x from 1 to 99
    // is inside.
    const bool inside = x > 0 && x < width() && y > 0 && y < height();
    if (!inside) {
        SetTextColor(InactiveColor);
        return;
    }
    SetTextColor(HiliteColor);
    // The text is taken before the handler runs: a handler may close the window.
    const QString address = text();
    // With no Action set, handled is false and the text is opened.
    const bool handled = Action ? Action() : false;
    if (!handled) framework::SystemSeam::Get().ShowURL(address);
}

void urlText::showEvent(QShowEvent* event) {
    Event_Open();
    framework::Label::showEvent(event);
}

void urlText::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Presses with other buttons are ignored, so they pass on to the parent widget.
        event->ignore();
        return;
    }
    // A press implies the pointer is over the label, so dragging out afterwards produces one exit.
    pointerInside_ = true;
    const QPoint at = event->position().toPoint();
    Event_MouseDown(at.x(), at.y());
    event->accept();
}

void urlText::mouseMoveEvent(QMouseEvent* event) {
    // While pressed the label keeps the mouse; it tells leaving and coming back itself.
    if (!beingClicked) return;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && !pointerInside_) Event_MouseEnter();
    if (!inside && pointerInside_) Event_MouseExit();
}

void urlText::mouseReleaseEvent(QMouseEvent* event) {
    // A release of another button leaves a left press still pending.
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void urlText::enterEvent(QEnterEvent*) {
    // The guard stops a second enter when the move handler has already reported one during a drag.
    if (!pointerInside_) Event_MouseEnter();
}

void urlText::leaveEvent(QEvent*) {
    if (pointerInside_) Event_MouseExit();
}
