#pragma once

#include <QRadioButton>
#include <functional>

#include "framework/Control.h"

namespace framework {

// A radio button; the buttons lying on the same window or tab page exclude each
// other. Action is raised when the button becomes selected, by a click or by code.
class RadioButton : public QRadioButton, public Control {
public:
    explicit RadioButton(QWidget* parent);

    QWidget* Widget() override { return this; }

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    void SetValue(bool on);

    std::function<void()> Action;

protected:
    void ApplyDesign(const ControlRecord& record) override;
};

} // namespace framework
