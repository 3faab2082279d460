/*
 * Paints the backdrop and then whatever Paint draws, and passes mouse presses, releases, entries
 * and exits on to the canvas's handler functions.
 */
#include "framework/Canvas.h"

#include "framework/ControlEvents.h"

#include <QMouseEvent>
#include <QPainter>

namespace framework {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

void Canvas::SetBackdrop(const QImage& picture) {
    backdrop_ = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*) {
    QPainter g(this);
    if (!backdrop_.isNull()) g.drawImage(0, 0, backdrop_);
    if (Paint) Paint(g);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A press that MouseDown does not claim (it answers false, or there is no handler) goes on to
    // QWidget, so a parent can still handle it.
    if (MouseDown && MouseDown(p.x(), p.y())) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // MouseUp cannot claim the release; QWidget always receives it as well.
    if (MouseUp) MouseUp(p.x(), p.y());
    QWidget::mouseReleaseEvent(event);
}

void Canvas::enterEvent(QEnterEvent* event) {
    RaiseEvent(MouseEnter);
    QWidget::enterEvent(event);
}

void Canvas::leaveEvent(QEvent* event) {
    RaiseEvent(MouseExit);
    QWidget::leaveEvent(event);
}

} // namespace framework
