#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "framework/Canvas.h"
#include "framework/Color.h"

class QPainter;

// A push button that draws itself: an icon centred on a flat background colour,
// framed by bevel lines in lighter and darker shades of that colour, with an
// optional caption and its shadow on top. It has three looks, "default", "over"
// and "down", that follow the mouse, and raises Action when a press is released
// inside it. It never takes the keyboard focus. Its icon is the canvas's
// backdrop, set before the button opens.
//
// Qt draws only in paint events: each mouse event chooses the look that the next
// paint draws, and a paint that no mouse event asked for draws "default".
class CustBevelButton : public framework::Canvas {
public:
    explicit CustBevelButton(QWidget* parent = nullptr);

    // True while the mouse is over the enabled button.
    bool Active = false;
    // The face behind the icon; the bevel shades and the caption shadow are taken
    // from it at every drawing.
    framework::Color BackgroundColor = framework::Color::FromRGB(204, 204, 204);
    QString Caption;
    bool CaptionBold = true;
    framework::Color CaptionColor = framework::Color::FromRGB(255, 255, 255);
    // "System" is the desktop's own font.
    QString CaptionFont = QStringLiteral("System");
    bool CaptionShadow = true;
    // In design points, which are pixels (framework::DesignFont); 0 or less is
    // the design size, 12.
    int CaptionSize = 12;
    // Raised when a press is released inside the enabled button.
    std::function<void()> Action;

    // ---- events, in the button's own pixels ----------------------------------
    // Builds the face from BackgroundColor and the backdrop, which it then drops;
    // only the first call does
    // anything. Runs by itself when the button is first shown.
    void Event_Open();
    // True when the button takes this press (it is enabled).
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseEnter();
    void Event_MouseExit();
    void Event_MouseUp(int x, int y);

    // The look the last event chose: "default", "over" or "down".
    QString Look() const { return look_; }
    // The face: background colour with the icon centred on it; null before open.
    const QImage& Face() const { return MyImage; }
    // The whole button drawn in look into a picture of its size.
    QImage Rendered(const QString& look) const;

protected:
    // Draws the whole button in look (any text but "over" and "down" is "default").
    void DrawImage(const QString& look);
    // Draws the caption, with its shadow, centred on (x, y).
    void DrawCaption(QPainter& g, int x, int y) const;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    QImage MyImage;

private:
    void Draw(QPainter& g, const QString& look) const;

    bool opened_ = false;
    QString look_ = QStringLiteral("default");
    // A mouse event chose look_ for the next paint.
    bool lookRequested_ = false;
};
