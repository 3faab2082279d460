#pragma once

#include <QColor>
#include <QWidget>

#include "framework/Color.h"
#include "framework/Control.h"

namespace framework {

// A plain rectangle: filled with FillColor, framed by a border BorderWidth
// pixels wide (0: none) in BorderColor, drawn inside its bounds. It never takes
// the mouse: clicks reach whatever lies beneath it.
class Rectangle : public QWidget, public Control {
public:
    explicit Rectangle(QWidget* parent);

    QWidget* Widget() override { return this; }

    Color FillColor() const;
    void SetFillColor(const Color& color) { SetFillColor(color.ToQColor()); }
    void SetFillColor(const QColor& color);
    Color BorderColor() const;
    void SetBorderColor(const Color& color) { SetBorderColor(color.ToQColor()); }
    void SetBorderColor(const QColor& color);
    int BorderWidth() const { return borderWidth_; }
    // Below 0 counts as 0.
    void SetBorderWidth(int pixels);

protected:
    void ApplyDesign(const ControlRecord& record) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor border_;
    int borderWidth_ = 0;
};

} // namespace framework
