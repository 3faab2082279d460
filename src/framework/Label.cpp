#include "framework/Label.h"

namespace framework {

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString Label::Text() const {
    QString t = text();
    return t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

void Label::SetText(const QString& t) {
    // Line ends are CR in the program's texts.
    QString shown = t;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setText(shown);
}

void Label::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setWordWrap(record.multiline);
    if (record.alignment != Qt::Alignment()) setAlignment(record.alignment);
    SetText(record.caption);
}

} // namespace framework
