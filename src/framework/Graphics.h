#pragma once

#include <QFont>
#include <QString>
#include <memory>

#include "framework/Color.h"
#include "framework/Picture.h"

class QPainter;

namespace framework {

// A drawing context, on a picture or on the painter of a control that is being
// painted. Coordinates are pixels from the top left corner. The colour and text
// settings below are public fields that each drawing operation reads.
//
// Text: TextFont "" is the program's default font, TextSize 0 its default size of
// 12; sizes are pixels, whatever the screen's resolution, so that text keeps the
// place the layouts give it (a size of 12 is 12 pixels high). DrawString's y
// is the baseline of the first line. With a wrap width above 0 the text is
// broken into lines at word boundaries (inside a word only when the word alone is
// wider), each line one line height below the one before.
class Graphics {
public:
    // Draws into picture; a nil picture throws NilObjectException.
    explicit Graphics(const Picture& picture);
    // Draws with a painter owned by the caller (for instance in a paint event)
    // on an area of width by height pixels. The painter must outlive this context.
    Graphics(QPainter* painter, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    Color ForeColor = Color::FromRGB(0, 0, 0);
    QString TextFont;
    double TextSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    void FillRect(int x, int y, int width, int height);

    void DrawString(const QString& text, double x, double y, double wrapWidth = 0);
    // The width of text on one line.
    double StringWidth(const QString& text) const;
    // The height of text wrapped at wrapWidth (one line's height per line; 0 or
    // less: no wrapping, the lines of its line ends only).
    double StringHeight(const QString& text, double wrapWidth) const;
    // The height of one line, and the part of it above the baseline.
    double TextHeight() const;
    double TextAscent() const;

    // Draws the whole picture unscaled with its top left corner at (x, y).
    void DrawPicture(const Picture& picture, int x, int y);
    // Draws the part of picture from (sourceX, sourceY), sourceWidth by
    // sourceHeight, stretched to width by height at (x, y), smoothly.
    void DrawPicture(const Picture& picture, int x, int y, int width, int height, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight);

    // The font that the text settings stand for.
    QFont CurrentFont() const;

private:
    class Painting;
    std::shared_ptr<QImage> image_;
    QPainter* painter_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace framework
