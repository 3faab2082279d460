#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringView>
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
// words that bound a text's width are kept from page to page: pages repeat
// their words more than their texts.
class TextWidths {
public:
    TextWidths();
    ~TextWidths();
    TextWidths(const TextWidths&) = delete;
    TextWidths& operator=(const TextWidths&) = delete;

    double Width(const QFont& font, const QString& text);
    // Whether the text is surely narrower than width in the font, known from
    // the widths of its words and spaces, each measured once, without shaping
    // the text: a space is allowed more than kerning beside it adds. False
    // when that cannot tell: the words reach width, or the text holds more
    // than Latin letters, digits, signs and spaces, or the font adds spacing
    // of its own to letters or words.
    bool SurelyNarrower(const QFont& font, const QString& text, double width);
    double LineSpacing(const QFont& font);
    // The line breaks a paragraph too wide for one line was found to need, at
    // that width in that font, if it was broken there: a page repeats its
    // instructions.
    std::optional<qint32> Breaks(const QFont& font, double width, const QString& paragraph);
    void KeepBreaks(const QFont& font, double width, const QString& paragraph, qint32 breaks);
    void Clear();

private:
    struct InFont {
        explicit InFont(const QFont& f) : font(f), metrics(f) {}
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
        QHash<QString, std::pair<double, qint32>> breaks; // the width, the breaks
        // The words of bounded texts, found by a part of a text without a copy.
        struct WordHash {
            using is_transparent = void;
            size_t operator()(QStringView word) const noexcept { return qHash(word); }
        };
        std::unordered_map<QString, double, WordHash, std::equal_to<>> words;
        std::optional<double> space;
    };
    InFont& Of(const QFont& font);

    std::vector<std::unique_ptr<InFont>> fonts_;
    InFont* last_ = nullptr;
};
