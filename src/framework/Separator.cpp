#include "framework/Separator.h"

namespace framework {

Separator::Separator(QWidget* parent) : QFrame(parent) {
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    FollowShape();
}

void Separator::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    // A hidden control hears of its size only once it is shown.
    FollowShape();
}

void Separator::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    FollowShape();
}

void Separator::FollowShape() {
    setFrameShape(height() > width() ? QFrame::VLine : QFrame::HLine);
}

} // namespace framework
