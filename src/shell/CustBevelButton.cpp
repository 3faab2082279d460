/*
 * Draws a button by hand on a canvas. Event_Open builds the face once: the background colour with
 * the backdrop icon centred on it. Mouse events only pick a look through DrawImage, which records
 * it and asks Qt for a repaint. paintEvent then draws that look with Draw and clears the request.
 * Qt's left-button, enter and leave events feed the Event_ methods.
 */
#include "shell/CustBevelButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "document/ColorUtils.h"
#include "framework/DesignFont.h"

namespace {

const QString kDefault = QStringLiteral("default");
const QString kOver = QStringLiteral("over");
const QString kDown = QStringLiteral("down");

// A value between two whole pixels drops its fraction.
int Whole(double value) { return static_cast<int>(value); }

// A one-pixel line from (x1, y1) to (x2, y2), both ends included; the button's
// lines are all horizontal or vertical.
void Line(QPainter& g, int x1, int y1, int x2, int y2, framework::Color colour) {
    // A QRect built from two corner points includes both, so (0, 0) to (5, 0) fills a strip six
    // pixels wide and one high.
    g.fillRect(QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2))), colour.ToQColor());
}

} // namespace

CustBevelButton::CustBevelButton(QWidget* parent) : framework::Canvas(parent) {
    // With mouse tracking off, Qt sends move events only while a button is held.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void CustBevelButton::Event_Open() {
    if (opened_) return;
    opened_ = true;
    MyImage = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    MyImage.fill(BackgroundColor.ToQColor());
    const QImage icon = Backdrop();
    if (!icon.isNull()) {
        QPainter g(&MyImage);
        // An icon 16 pixels wide on a 40-pixel button lands at x 12. An icon larger than the
        // button gets a negative offset and is clipped.
        g.drawImage(Whole((width() - icon.width()) / 2.0), Whole((height() - icon.height()) / 2.0), icon);
        g.end();
        SetBackdrop(QImage());
    }
}

// False makes mousePressEvent ignore the press, which passes it on to the parent.
bool CustBevelButton::Event_MouseDown(int, int) {
    if (!isEnabled()) return false;
    DrawImage(kDown);
    return true;
}

void CustBevelButton::Event_MouseDrag(int x, int y) {
    const bool inside = x >= 0 && x <= width() && y >= 0 && y <= height();
    DrawImage(inside ? kDown : kOver);
}

void CustBevelButton::Event_MouseEnter() {
    if (!isEnabled()) return;
    Active = true;
    DrawImage(kOver);
}

void CustBevelButton::Event_MouseExit() {
    if (!isEnabled()) return;
    Active = false;
    DrawImage(kDefault);
}

void CustBevelButton::Event_MouseUp(int x, int y) {
    // This test is stricter than the drag test: a release at x 0 or x width() raises no Action,
    // though dragging there still showed "down".
    const bool inside = x > 0 && x < width() && y > 0 && y < height();
    if (isEnabled() && inside && Action) Action();
    DrawImage(kDefault);
}

void CustBevelButton::DrawImage(const QString& look) {
    look_ = (look == kOver || look == kDown) ? look : kDefault;
    lookRequested_ = true;
    update();
}

QImage CustBevelButton::Rendered(const QString& look) const {
    QImage image(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    image.fill(BackgroundColor.ToQColor());
    QPainter g(&image);
    Draw(g, look);
    return image;
}

void CustBevelButton::Draw(QPainter& g, const QString& look) const {
    using ColorUtils::brightness;
    const framework::Color bg = BackgroundColor;
    // r and b are the last pixel column and row: an 80 by 24 button gives 79 and 23.
    const int r = width() - 1;
    const int b = height() - 1;
    // The pressed look shifts the face one pixel right and down and puts the dark shades on the
    // top and left, the reverse of the raised looks. Where lines cross the later one wins, so
    // pixel (0, 0) ends in the 0.83 shade.
    if (look == kDown) {
        g.drawImage(1, 1, MyImage);
        Line(g, 1, 1, r, 1, bg);
        Line(g, 1, 1, 1, b, brightness(bg, 1.16));
        Line(g, 0, 0, r, 0, brightness(bg, 0.67));
        Line(g, 0, 0, 0, b, brightness(bg, 0.83));
        Line(g, r, 1, r, b, brightness(bg, 1.16));
        Line(g, 1, b, r, b, brightness(bg, 1.33));
        // For 80 by 24 the caption centre is (40, 12) here against (39, 11) in the other looks, so
        // the text moves with the face.
        DrawCaption(g, Whole(r * 0.5 + 1), Whole(b * 0.5 + 1));
        return;
    }
    g.drawImage(0, 0, MyImage);
    if (look == kOver) {
        Line(g, 0, 0, r, 0, brightness(bg, 1.33));
        Line(g, 0, 0, 0, b, brightness(bg, 1.16));
        Line(g, r - 1, 1, r - 1, b, brightness(bg, 1.16));
        Line(g, 1, b - 1, r, b - 1, brightness(bg, 1.33));
        Line(g, r, 1, r, b, brightness(bg, 0.84));
        Line(g, 1, b, r, b, brightness(bg, 0.67));
    } else {
        Line(g, 0, 0, r, 0, brightness(bg, 1.33));
        Line(g, 0, 0, 0, b, brightness(bg, 1.33));
        Line(g, r, 1, r, b, brightness(bg, 1.16));
        Line(g, 1, b, r, b, brightness(bg, 1.16));
    }
    DrawCaption(g, Whole(r * 0.5), Whole(b * 0.5));
}

void CustBevelButton::DrawCaption(QPainter& g, int x, int y) const {
    if (Caption.isEmpty()) return;
    const QFont font = framework::DesignFont(QApplication::font(), CaptionFont, CaptionSize, CaptionBold);
    g.setFont(font);
    const QFontMetrics metrics(font);
    // x is the centre, and the baseline sits half a line height below y: a 50-pixel caption
    // centred on (39, 11) with a 16-pixel line starts at x 14 on baseline 19.
    const int left = Whole(x - metrics.horizontalAdvance(Caption) * 0.5);
    const int baseline = Whole(y + metrics.height() * 0.5);
    if (CaptionShadow) {
        // The shadow keeps the background's hue and saturation at half its value and sits one
        // pixel right and down, under the caption drawn next.
        const framework::Color shadow = framework::Color::FromHSV(BackgroundColor.Hue(), BackgroundColor.Saturation(),
                                                                  BackgroundColor.Value() / 2);
        g.setPen(shadow.ToQColor());
        g.drawText(left + 1, baseline + 1, Caption);
    }
    g.setPen(CaptionColor.ToQColor());
    g.drawText(left, baseline, Caption);
}

void CustBevelButton::paintEvent(QPaintEvent*) {
    if (!opened_) Event_Open();
    QPainter g(this);
    // A requested look is drawn once. Any later paint with no new mouse event falls back to
    // "default", and Look() then reports it.
    Draw(g, lookRequested_ ? look_ : kDefault);
    if (!lookRequested_) look_ = kDefault;
    lookRequested_ = false;
}

void CustBevelButton::showEvent(QShowEvent* event) {
    Event_Open();
    framework::Canvas::showEvent(event);
}

void CustBevelButton::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && Event_MouseDown(at.x(), at.y()))
        event->accept();
    else
        event->ignore();
}

void CustBevelButton::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    Event_MouseDrag(at.x(), at.y());
}

void CustBevelButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void CustBevelButton::enterEvent(QEnterEvent*) { Event_MouseEnter(); }

void CustBevelButton::leaveEvent(QEvent*) { Event_MouseExit(); }
