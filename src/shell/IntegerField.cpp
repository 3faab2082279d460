/*
 * Keeps a text field to a whole number. The key filter lets through digits, the utility keys and a
 * leading minus sign; an emptied field refills with a selected 0; and Add does arithmetic on the
 * text.
 */
#include "shell/IntegerField.h"

#include <QKeyEvent>

#include "framework/Strings.h"
#include "framework/SystemSeam.h"

IntegerField::IntegerField(QWidget* parent) : framework::TextField(parent) {}

void IntegerField::SelectAll() {
    SetSelStart(0);
    SetSelLength(int(Text().size()));
}

void IntegerField::Add(qint32 amount) {
    // Example: text "12" with amount -1 gives 11, which is written back as text.
    const double sum = framework::Val(Text()) + static_cast<double>(amount);
    SetText(framework::Str(sum));
    SelectAll();
}

bool IntegerField::IsUtilityKey(const QString& key) {
    if (key.isEmpty()) return false;
    const char16_t code = key.at(0).unicode();
    return code == 8 || code == 9 || code == 13 || (code >= 28 && code <= 31);
}

bool IntegerField::Event_KeyDown(const QString& key) {
    if (KeyDown && KeyDown(key)) return false;
    if (IsUtilityKey(key)) return false;
    if (key.size() == 1 && key.at(0) >= QLatin1Char('0') && key.at(0) <= QLatin1Char('9')) return false;
    if (key == QLatin1String("-")) {
        // Only as the first character, and only once.
        const QString after = Text().mid(SelLength());
        // Example: with the caret at 0, "5" accepts the minus sign and "-5" refuses it, unless the
        // selection covers that minus sign.
        return !(SelStart() == 0 && !after.contains(QLatin1Char('-')));
    }
    framework::SystemSeam::Get().Beep();
    return true;
}

void IntegerField::Event_TextChange() {
    framework::TextField::Event_TextChange();
    // The base handler sees the empty text first. Any change event the refill raises finds text
    // and goes no further.
    if (Text().isEmpty()) {
        SetText(QStringLiteral("0"));
        SetSelStart(0);
        SetSelLength(1);
    }
}

void IntegerField::keyPressEvent(QKeyEvent* event) {
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (command || event->key() == Qt::Key_Escape) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    framework::TextField::keyPressEvent(event);
}
