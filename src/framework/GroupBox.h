#pragma once

#include <QGroupBox>

#include "framework/Control.h"

namespace framework {

// A framed caption around other controls; the controls are the window's (or
// page's) own and only drawn inside the frame, which is created before them.
class GroupBox : public QGroupBox, public Control {
public:
    explicit GroupBox(QWidget* parent);

    QWidget* Widget() override { return this; }

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }

protected:
    void ApplyDesign(const ControlRecord& record) override;
};

} // namespace framework
