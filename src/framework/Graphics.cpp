/*
 * Draws rectangles, text and pictures onto a Picture's image or through a painter handed in by the
 * caller. Each drawing method opens its own Painting for that call alone, so the pen, font and
 * hints set there never outlast it. Text is split at line ends into paragraphs and laid out by
 * QTextLayout. It is drawn and measured with one line spacing per line, so StringHeight matches
 * what DrawString covers.
 */
#include "framework/Graphics.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

#include "framework/DesignFont.h"
#include "framework/RuntimeException.h"

namespace framework {

namespace {

// Used when TextSize is zero or negative.
constexpr double kDefaultTextSize = 12;

// The paragraphs of a text: its line ends (CR LF, CR or LF) break it.
QStringList Paragraphs(const QString& text) {
    // CR LF is tried first, so a Windows line end counts as one break, not two: "a\r\nb" gives two
    // paragraphs.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

// The lines of text as laid out with font and wrap width, each with its text
// range; the layouts are kept so that the lines can be drawn.
struct LaidOut {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    int lineCount = 0;
};

// Every line of every paragraph is created and counted. With a wrap width each line is cut to it;
// otherwise lines keep their natural width. The layouts are kept because drawing a QTextLine needs
// its layout alive.
LaidOut Layout(const QString& text, const QFont& font, double wrapWidth) {
    LaidOut out;
    QTextOption option;
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    for (const QString& paragraph : Paragraphs(text)) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid()) break;
            if (wrapWidth > 0) line.setLineWidth(wrapWidth);
            ++out.lineCount;
        }
        layout->endLayout();
        out.layouts.push_back(std::move(layout));
    }
    return out;
}

} // namespace

// A painter set up for one drawing operation: the caller's painter, saved and
// restored, or a new one on the picture.
class Graphics::Painting {
public:
    // A caller's painter is saved here and restored in the destructor, so the hints, pen and font
    // set for one call leave it as it was. Without a painter, one is begun on the picture's image
    // and ended in the destructor.
    explicit Painting(const Graphics& g) : external_(g.painter_) {
        if (external_ != nullptr) {
            painter_ = external_;
            painter_->save();
        } else {
            own_.begin(g.image_.get());
            painter_ = &own_;
        }
        // Shapes stay sharp-edged while text is smoothed and scaled pictures are filtered.
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    ~Painting() {
        if (external_ != nullptr) painter_->restore();
        else own_.end();
    }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    QPainter* operator->() { return painter_; }
    QPainter& operator*() { return *painter_; }

private:
    QPainter* external_;
    QPainter own_;
    QPainter* painter_ = nullptr;
};

Graphics::Graphics(const Picture& picture) {
    picture.RequireNotNil();
    image_ = picture.image_;
    width_ = image_->width();
    height_ = image_->height();
}

Graphics::Graphics(QPainter* painter, int width, int height) : painter_(painter), width_(width), height_(height) {
    if (painter == nullptr) throw NilObjectException(QStringLiteral("Graphics without a painter"));
}

QFont Graphics::CurrentFont() const {
    // A zero or negative TextSize falls back to the default; underline is applied to what
    // DesignFont returns.
    QFont font = DesignFont(QGuiApplication::font(), TextFont, TextSize > 0 ? TextSize : kDefaultTextSize, Bold, Italic);
    font.setUnderline(Underline);
    return font;
}

void Graphics::FillRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    Painting p(*this);
    p->fillRect(x, y, width, height, ForeColor.ToQColor());
}

void Graphics::DrawString(const QString& text, double x, double y, double wrapWidth) {
    if (text.isEmpty()) return;
    const QFont font = CurrentFont();
    const QFontMetricsF metrics(font);
    const LaidOut laid = Layout(text, font, wrapWidth);
    Painting p(*this);
    p->setPen(ForeColor.ToQColor());
    p->setFont(font);
    // y is the baseline of the first line, so drawing starts ascent above it. Each line is shifted
    // back by its own position in its layout and put at x and top. With y 20, ascent 9 and line
    // spacing 14, the first line's top is at 11 and the second's at 25.
    double top = y - metrics.ascent();
    for (const auto& layout : laid.layouts) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            line.draw(&*p, QPointF(x - line.x(), top - line.y()));
            top += metrics.lineSpacing();
        }
    }
}

double Graphics::StringWidth(const QString& text) const {
    return QFontMetricsF(CurrentFont()).horizontalAdvance(text);
}

double Graphics::StringHeight(const QString& text, double wrapWidth) const {
    const QFont font = CurrentFont();
    return Layout(text, font, wrapWidth).lineCount * QFontMetricsF(font).lineSpacing();
}

double Graphics::TextHeight() const { return QFontMetricsF(CurrentFont()).lineSpacing(); }

double Graphics::TextAscent() const { return QFontMetricsF(CurrentFont()).ascent(); }

void Graphics::DrawPicture(const Picture& picture, int x, int y) {
    picture.RequireNotNil();
    Painting p(*this);
    p->drawImage(QPoint(x, y), *picture.image_);
}

void Graphics::DrawPicture(const Picture& picture, int x, int y, int width, int height, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight) {
    picture.RequireNotNil();
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
    Painting p(*this);
    p->drawImage(QRect(x, y, width, height), *picture.image_, QRect(sourceX, sourceY, sourceWidth, sourceHeight));
}

} // namespace framework
