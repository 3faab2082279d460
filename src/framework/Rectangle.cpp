/*
 * Paints a fill and a border ring in paintEvent from three stored fields. The setters store a
 * value and call update() to repaint; ApplyDesign sets the same fields from the design.
 */
#include "framework/Rectangle.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>

namespace framework {

namespace {

Color ToColor(const QColor& c) {
    // An invalid QColor, meaning no colour is set, becomes a default Color.
    return c.isValid() ? Color::FromRGB(c.red(), c.green(), c.blue()) : Color();
}

} // namespace

Rectangle::Rectangle(QWidget* parent) : QWidget(parent) {
    // Lets mouse events pass to the widgets beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

Color Rectangle::FillColor() const { return ToColor(fill_); }

void Rectangle::SetFillColor(const QColor& color) {
    fill_ = color;
    update();
}

Color Rectangle::BorderColor() const { return ToColor(border_); }

void Rectangle::SetBorderColor(const QColor& color) {
    border_ = color;
    update();
}

void Rectangle::SetBorderWidth(int pixels) {
    borderWidth_ = std::max(pixels, 0);
    update();
}

void Rectangle::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    fill_ = record.fillColor;
    border_ = record.borderColor;
    // A negative width counts as 0, as in SetBorderWidth.
    borderWidth_ = std::max(record.borderWidth, 0);
}

void Rectangle::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const QRect all = rect();
    // A width of 3 on a 10 by 10 rectangle leaves a 4 by 4 inside at (3,3); on 5 by 5 the inside
    // is invalid, so there is no fill and the border covers everything.
    const QRect inside = all.adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    if (fill_.isValid() && inside.isValid()) g.fillRect(inside, fill_);
    if (borderWidth_ > 0 && border_.isValid()) {
        QRegion ring(all);
        if (inside.isValid()) ring -= QRegion(inside);
        // Clipping to the ring keeps the border fill off the inside.
        g.setClipRegion(ring);
        g.fillRect(all, border_);
    }
}

} // namespace framework
