#pragma once

#include <QProgressBar>

#include "framework/Control.h"

namespace framework {

// A progress bar from 0 to Maximum, showing no text of its own. Value and
// Maximum read back as they were set; the bar shows the value kept within 0 and
// the maximum, and an empty bar (never a busy indicator) while the maximum is 0
// or below.
class ProgressBar : public QProgressBar, public Control {
public:
    explicit ProgressBar(QWidget* parent);

    QWidget* Widget() override { return this; }

    int Value() const { return value_; }
    int Maximum() const { return maximum_; }
    void SetValue(int v);
    void SetMaximum(int v);

protected:
    void ApplyDesign(const ControlRecord& record) override;

private:
    void Show();

    int value_ = 0;
    int maximum_ = 100;
};

} // namespace framework
