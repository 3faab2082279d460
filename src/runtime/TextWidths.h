#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// The widths of texts in a font, as QFontMetricsF measures them, and the font's
// line spacing: each font's metrics are made once, and each text is measured
// once in each font. A page's labels share a few fonts and repeat many texts
// (the options of its questions), which are then measured once. Cleared when
// a page is built, so that it holds one page's texts at most; a font that
// changed meanwhile would be measured anew anyway, being another font.
class TextWidths {
public:
    TextWidths();
    ~TextWidths();
    TextWidths(const TextWidths&) = delete;
    TextWidths& operator=(const TextWidths&) = delete;

    double Width(const QFont& font, const QString& text);
    double LineSpacing(const QFont& font);
    void Clear();

private:
    struct InFont {
        explicit InFont(const QFont& f) : font(f), metrics(f) {}
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    InFont& Of(const QFont& font);

    std::vector<std::unique_ptr<InFont>> fonts_;
    InFont* last_ = nullptr;
};
