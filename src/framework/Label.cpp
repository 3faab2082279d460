#include "framework/Label.h"

#include <QEvent>
#include <algorithm>

namespace framework {

namespace {

constexpr QPalette::ColorRole kTextRoles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};

// Whether an enabled widget with this palette draws its texts in color.
bool DrawsTextIn(const QPalette& palette, const QColor& color) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : kTextRoles) {
            const QBrush& brush = palette.brush(group, role);
            if (brush.style() != Qt::SolidPattern || brush.color() != color) return false;
        }
    return true;
}

} // namespace

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::SetLineBreaks(LineBreaks breaks) {
    breaks_ = breaks;
    Show();
}

QString Label::Text() const {
    // Set through QLabel itself (not through SetText): its lines joined by CR.
    if (text() != drawn_) {
        QString t = text();
        return t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    }
    return text_;
}

void Label::SetText(const QString& t) {
    text_ = t;
    Show();
}

void Label::Show() {
    QString shown = text_;
    if (breaks_ == LineBreaks::CarriageReturnOnly) {
        // Only CR breaks a line; whatever else would is drawn as a no-break
        // space, which keeps the words on either side together as one word,
        // as in the text as set. A text without line ends is drawn as it is,
        // shared, not copied.
        const auto lineEnd = [](QChar c) {
            return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        };
        if (std::any_of(text_.cbegin(), text_.cend(), lineEnd)) {
            for (QChar& c : shown)
                if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = QChar::Nbsp;
            shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
    } else {
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    drawn_ = shown;
    setText(shown);
}

bool Label::InheritTextColor(const QColor& color) {
    if (testAttribute(Qt::WA_SetPalette) || !isEnabled() || !DrawsTextIn(palette(), color)) return false;
    inheritedText_ = color;
    return true;
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (!inheritedText_.isValid()) return;
    if (event->type() != QEvent::PaletteChange && event->type() != QEvent::EnabledChange) return;
    // A palette given to it replaces the one it inherited, colours and all.
    if (testAttribute(Qt::WA_SetPalette)) {
        inheritedText_ = QColor();
        return;
    }
    if (isEnabled() && DrawsTextIn(palette(), inheritedText_)) return;
    QPalette own = palette();
    for (QPalette::ColorRole role : kTextRoles) own.setColor(role, inheritedText_);
    inheritedText_ = QColor();
    setPalette(own);
}

void Label::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setWordWrap(record.multiline);
    if (record.alignment != Qt::Alignment()) setAlignment(record.alignment);
    SetText(record.caption);
}

} // namespace framework
