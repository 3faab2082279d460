#pragma once

#include <QCheckBox>
#include <functional>

#include "framework/Control.h"

namespace framework {

// A check box. Action is raised whenever its value changes, by a click or by code.
class CheckBox : public QCheckBox, public Control {
public:
    explicit CheckBox(QWidget* parent);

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
