#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// The widths of texts in a font, as QFontMetricsF measures them, and the font's
// line spacing: each font's metrics are made once, and each text is measured
// once in each font. A page's labels share a few fonts and repeat many texts
// (the options of its questions), which are then measured once. Cleared when
// a page is built, so that it holds one page's texts at most; a font that
// changed meanwhile would be measured anew anyway, being another font. The
// tables keep their room when cleared: the next page's texts fill them
// without the large allocations that have glibc's allocator merge all the
// blocks the previous page's controls freed.
class TextWidths {
public:
    TextWidths();
    ~TextWidths();
    TextWidths(const TextWidths&) = delete;
    TextWidths& operator=(const TextWidths&) = delete;

    double Width(const QFont& font, const QString& text);
    double LineSpacing(const QFont& font);
    // The line breaks a paragraph too wide for one line was found to need, at
    // that width in that font, if it was broken there: a page repeats its
    // instructions.
    std::optional<qint32> Breaks(const QFont& font, double width, const QString& paragraph);
    void KeepBreaks(const QFont& font, double width, const QString& paragraph, qint32 breaks);
    void Clear();

private:
    struct Hash {
        size_t operator()(const QString& text) const noexcept { return qHash(text); }
    };
    struct InFont {
        explicit InFont(const QFont& f) : font(f), metrics(f) {}
        QFont font;
        QFontMetricsF metrics;
        std::unordered_map<QString, double, Hash> widths;
        std::unordered_map<QString, std::pair<double, qint32>, Hash> breaks; // the width, the breaks
    };
    InFont& Of(const QFont& font);
    // Empties in's tables and keeps it, for a font to come.
    void Let(std::unique_ptr<InFont> in);

    std::vector<std::unique_ptr<InFont>> fonts_;
    // Fonts let go of, their tables emptied, for the next fonts to take.
    std::vector<std::unique_ptr<InFont>> spare_;
    InFont* last_ = nullptr;
};
