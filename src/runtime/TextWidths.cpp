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
    if (fonts_.size() >= kFonts) {
        Let(std::move(fonts_.front()));
        fonts_.erase(fonts_.begin());
    }
    if (spare_.empty()) {
        fonts_.push_back(std::make_unique<InFont>(font));
    } else {
        fonts_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        fonts_.back()->font = font;
        fonts_.back()->metrics = QFontMetricsF(font);
    }
    return *(last_ = fonts_.back().get());
}

void TextWidths::Let(std::unique_ptr<InFont> in) {
    in->widths.clear();
    in->breaks.clear();
    spare_.push_back(std::move(in));
}

double TextWidths::Width(const QFont& font, const QString& text) {
    InFont& in = Of(font);
    if (const auto found = in.widths.find(text); found != in.widths.end()) return found->second;
    const double width = in.metrics.horizontalAdvance(text);
    if (in.widths.size() >= kTexts) in.widths.clear();
    in.widths.emplace(text, width);
    return width;
}

std::optional<qint32> TextWidths::Breaks(const QFont& font, double width, const QString& paragraph) {
    const InFont& in = Of(font);
    if (const auto found = in.breaks.find(paragraph); found != in.breaks.end() && found->second.first == width)
        return found->second.second;
    return std::nullopt;
}

void TextWidths::KeepBreaks(const QFont& font, double width, const QString& paragraph, qint32 breaks) {
    InFont& in = Of(font);
    if (in.breaks.size() >= kTexts) in.breaks.clear();
    in.breaks.insert_or_assign(paragraph, std::pair{width, breaks});
}

double TextWidths::LineSpacing(const QFont& font) { return Of(font).metrics.lineSpacing(); }

void TextWidths::Clear() {
    for (std::unique_ptr<InFont>& in : fonts_) Let(std::move(in));
    fonts_.clear();
    last_ = nullptr;
}
