#include "framework/Label.h"

namespace framework {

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
        // Only CR breaks a line; whatever else would is drawn as a space.
        for (QChar& c : shown)
            if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    } else {
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    drawn_ = shown;
    setText(shown);
}

void Label::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setWordWrap(record.multiline);
    if (record.alignment != Qt::Alignment()) setAlignment(record.alignment);
    SetText(record.caption);
}

} // namespace framework
