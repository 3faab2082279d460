#include "runtime/TextWidths.h"

namespace {

// Beyond these the oldest font, or a font's texts, are let go: a page of
// thousands of different texts measures the rest as if none had been kept.
constexpr size_t kFonts = 8;
constexpr qsizetype kTexts = 4096;
// What a space is allowed beyond its own width, for kerning with the letters
// beside it, in lines of the font: far more than any font seen adds.
constexpr double kSpaceAllowance = 1.0 / 16;

} // namespace

TextWidths::TextWidths() = default;
TextWidths::~TextWidths() = default;

TextWidths::InFont& TextWidths::Of(const QFont& font) {
    if (last_ != nullptr && last_->font == font) return *last_;
    for (const std::unique_ptr<InFont>& f : fonts_)
        if (f->font == font) return *(last_ = f.get());
    if (fonts_.size() >= kFonts) fonts_.erase(fonts_.begin());
    fonts_.push_back(std::make_unique<InFont>(font));
    return *(last_ = fonts_.back().get());
}

double TextWidths::Width(const QFont& font, const QString& text) {
    InFont& in = Of(font);
    if (const auto found = in.widths.constFind(text); found != in.widths.constEnd()) return *found;
    const double width = in.metrics.horizontalAdvance(text);
    if (in.widths.size() >= kTexts) in.widths.clear();
    in.widths.insert(text, width);
    return width;
}

bool TextWidths::SurelyNarrower(const QFont& font, const QString& text, double width) {
    // Spacing added to letters or words, or letters changed in case, are
    // applied to a text as a whole.
    if (font.letterSpacing() != 0 || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return false;
    InFont& in = Of(font);
    const QStringView all(text);
    double bound = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        if (i < all.size()) {
            const char16_t c = all[i].unicode();
            // Latin script up to the combining marks, without control
            // characters: no tab, whose width depends on where it stands.
            if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c >= 0x300) return false;
            if (c != u' ') continue;
        }
        if (i > start) {
            const QStringView word = all.sliced(start, i - start);
            auto found = in.words.find(word);
            if (found == in.words.end()) {
                if (qsizetype(in.words.size()) >= kTexts) in.words.clear();
                const QString copy = word.toString();
                found = in.words.emplace(copy, in.metrics.horizontalAdvance(copy)).first;
            }
            bound += found->second;
        }
        if (i < all.size()) {
            if (!in.space)
                in.space = in.metrics.horizontalAdvance(QStringLiteral(" ")) + kSpaceAllowance * in.metrics.height();
            bound += *in.space;
        }
        // A long text is given up on as soon as its words reach the width.
        if (bound >= width) return false;
        start = i + 1;
    }
    return true;
}

std::optional<qint32> TextWidths::Breaks(const QFont& font, double width, const QString& paragraph) {
    const InFont& in = Of(font);
    if (const auto found = in.breaks.constFind(paragraph); found != in.breaks.constEnd() && found->first == width)
        return found->second;
    return std::nullopt;
}

void TextWidths::KeepBreaks(const QFont& font, double width, const QString& paragraph, qint32 breaks) {
    InFont& in = Of(font);
    if (in.breaks.size() >= kTexts) in.breaks.clear();
    in.breaks.insert(paragraph, {width, breaks});
}

double TextWidths::LineSpacing(const QFont& font) { return Of(font).metrics.lineSpacing(); }

void TextWidths::Clear() {
    for (const std::unique_ptr<InFont>& f : fonts_) {
        f->widths.clear();
        f->breaks.clear();
    }
}
