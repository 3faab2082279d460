#include "runtime/TextWidths.h"

namespace {

// Beyond these the oldest font, or a font's texts, are let go: a page of
// thousands of different texts measures the rest as if none had been kept.
constexpr size_t kFonts = 8;
constexpr qsizetype kTexts = 4096;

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
    fonts_.clear();
    last_ = nullptr;
}
