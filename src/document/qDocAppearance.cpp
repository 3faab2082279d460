// The questionnaire's presentation settings as the run window uses them: the
// body font, the text sizes and the colours, each with a default for a missing
// or unusable value.

#include "document/qDoc.h"

#include "document/DictionaryUtils.h"
#include "document/FontUtils.h"
#include "document/MediaUtils.h"
#include "framework/Strings.h"

namespace {

// A colour setting; the empty text (also a missing key) gives the default.
framework::Color ColorSetting(const framework::DictionaryPtr& settings, const QString& key,
                              framework::Color fallback) {
    const QString text = DictionaryUtils::GetValueSafely(settings, key);
    return text.isEmpty() ? fallback : MediaUtils::HTMLcolor(text);
}

// The font of a document that names none: the first of these that is installed.
// "Times" is not tested; the run window asks for it by name and the system puts
// its own serif font in its place when it has no "Times".
QString DefaultFont() {
    for (const char* name : {"Cochin", "Palatino", "Book Antiqua"}) {
        const QString font = QString::fromLatin1(name);
        if (FontUtils::IsFontAvailable(font)) return font;
    }
    return QStringLiteral("Times");
}

// The font of "FontOptions": the first, else the second name when an installed
// font bears it (letter case ignored), else the font of the generic name in the
// third field, "Times" for "serif" in any case and "Helvetica" for anything else.
// Names after the third are never looked at.
QString FontFromOptions(const QString& options) {
    for (int field = 1; field <= 2; ++field) {
        const QString name = framework::NthField(options, QStringLiteral(","), field).trimmed();
        if (FontUtils::IsFontAvailable(name)) return name;
    }
    const QString generic = framework::NthField(options, QStringLiteral(","), 3).trimmed();
    return framework::EqualsNoCase(generic, QStringLiteral("serif")) ? QStringLiteral("Times")
                                                                     : QStringLiteral("Helvetica");
}

} // namespace

QString qDoc::TextFont() {
    if (!AvailableFont.isEmpty()) return AvailableFont;
    const QString options = DictionaryUtils::GetValueSafely(Settings, QStringLiteral("FontOptions"));
    AvailableFont = options.isEmpty() ? DefaultFont() : FontFromOptions(options);
    return AvailableFont;
}

qint32 qDoc::TextSize() {
    // Val's leading number, its fraction dropped: "12pt" and "12.9" are 12.
    const qint32 size = framework::ValInt32(DictionaryUtils::GetValueSafely(Settings, QStringLiteral("FontSize")));
    return size >= 1 ? size : 16;
}

qint32 qDoc::LabelSize() {
    const qint32 size =
        framework::ValInt32(DictionaryUtils::GetValueSafely(Settings, QStringLiteral("FontCaptionSize")));
    if (size >= 1) return size;
    // Two points below the text size, but never a size of nothing: a text size of
    // 1 or 2 must not give captions of 0 points or less.
    return qMax(1, TextSize() - 2);
}

bool qDoc::TextBold() { return true; }

framework::Color qDoc::BackgroundColor() {
    return ColorSetting(Settings, QStringLiteral("ColorBackground"), framework::Color::FromRGB(0xFF, 0xFF, 0xFF));
}

framework::Color qDoc::HeaderColor() {
    return ColorSetting(Settings, QStringLiteral("ColorHeader"), framework::Color::FromRGB(0xCC, 0xCC, 0xCC));
}

framework::Color qDoc::TextColor() {
    return ColorSetting(Settings, QStringLiteral("ColorText"), framework::Color::FromRGB(0x00, 0x00, 0x00));
}

framework::Color qDoc::AlertColor() {
    return ColorSetting(Settings, QStringLiteral("ColorAlert"), framework::Color::FromRGB(0xFF, 0xAA, 0xAA));
}
