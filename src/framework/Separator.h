#pragma once

#include <QFrame>

#include "framework/Control.h"

namespace framework {

// A thin line along the longer side of its place, in the middle of it: across
// a place wider than high, upright in one higher than wide.
class Separator : public QFrame, public Control {
public:
    explicit Separator(QWidget* parent);

    QWidget* Widget() override { return this; }

    bool Vertical() const { return frameShape() == QFrame::VLine; }

protected:
    void ApplyDesign(const ControlRecord& record) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FollowShape();
};

} // namespace framework
