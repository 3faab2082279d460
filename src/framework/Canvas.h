#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "framework/Control.h"

class QPainter;

namespace framework {

// A drawing area: its backdrop picture drawn at the top left, then whatever its
// Paint handler draws. Pictures kept for it (a chosen picture's asset name, say)
// often travel in its help tag.
class Canvas : public QWidget, public Control {
public:
    explicit Canvas(QWidget* parent);

    QWidget* Widget() override { return this; }

    const QImage& Backdrop() const { return backdrop_; }
    void SetBackdrop(const QImage& picture);

    std::function<void(QPainter& g)> Paint;
    // Mouse positions are in the canvas's own coordinates; true claims the click.
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseUp;
    // The mouse came onto the canvas, and left it.
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage backdrop_;
};

} // namespace framework
