#pragma once

#include <QPushButton>
#include <functional>

#include "framework/Control.h"

namespace framework {

// A push button. The window's default button answers Return and its cancel
// button Escape (and a window-manager close of the window).
class PushButton : public QPushButton, public Control {
public:
    explicit PushButton(QWidget* parent);

    QWidget* Widget() override { return this; }

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool IsDefault() const { return isDefault(); }
    bool IsCancel() const { return cancel_; }

    // Pushes the button as a click would: Action runs when the button is enabled.
    void Push();

    // The narrowest width at which caption shows whole on this button: its text
    // in the button's font, the style's margin and the button's frame.
    int WidthFor(const QString& caption) const;

    // Raised when the button is pushed.
    std::function<void()> Action;

protected:
    void ApplyDesign(const ControlRecord& record) override;

private:
    bool cancel_ = false;
};

} // namespace framework
