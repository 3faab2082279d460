/*
 * Wraps a QPlainTextEdit as a Control that speaks in CR line ends. It converts LF and paragraph
 * separators on the way in and out, and clamps selection positions to the document. It forwards
 * key, text-change and focus events to optional std::function handlers. Text changes are raised
 * through RaiseEvent, and SetText changes the text inside ChangeByCode. The selection highlight is
 * shown only while focused, and it is reapplied on focus and palette changes.
 */
#include "framework/TextArea.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "framework/ControlEvents.h"
#include "framework/KeyText.h"
#include "framework/SelectionColors.h"

namespace framework {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab moves focus instead of inserting a tab character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { RaiseEvent([this] { Event_TextChange(); }); });
    ShowSelectionOnlyWithFocus(*this, false);
}

QString TextArea::Text() const {
    QString t = toPlainText();
    // toPlainText separates lines with LF, and each LF becomes CR, so "a\nb" is returned as
    // "a\rb".
    return t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

void TextArea::SetText(const QString& t) {
    QString shown = t;
    // CR LF is replaced first so that it becomes one break rather than two: "a\r\nb" and "a\rb"
    // both show as "a\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ChangeByCode([&] { setPlainText(shown); });
}

int TextArea::SelStart() const { return textCursor().selectionStart(); }

int TextArea::SelLength() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextArea::SetSelStart(int start) {
    QTextCursor c = textCursor();
    // characterCount includes the final paragraph separator, so an empty document counts 1 and
    // last is 0; start is clamped to 0..last.
    const int last = document()->characterCount() - 1;
    c.setPosition(qBound(0, start, qMax(0, last)));
    setTextCursor(c);
}

void TextArea::SetSelLength(int length) {
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int last = qMax(0, document()->characterCount() - 1);
    c.setPosition(start);
    // The end is clamped between start and last, so a negative length, or one past the text,
    // cannot move the anchor outside the document.
    c.setPosition(qBound(start, start + qMax(0, length), last), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TextArea::SelText() const {
    QString t = textCursor().selectedText();
    // selectedText marks line breaks as U+2029, and they are turned into CR to match Text.
    return t.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\r'));
}

void TextArea::SelectAll() {
    SetSelStart(0);
    // characterCount is one past the last position; SetSelLength clamps it, so the whole text is
    // selected.
    SetSelLength(document()->characterCount());
}

void TextArea::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setReadOnly(record.readOnly);
    SetText(record.caption);
}

bool TextArea::Event_KeyDown(const QString& key) { return KeyDown && KeyDown(key); }

void TextArea::Event_TextChange() {
    if (TextChange) TextChange();
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    const QString key = KeyText(*event);
    // A key with no text skips the handler; a handler returning true swallows the key before
    // QPlainTextEdit sees it.
    if (!key.isEmpty() && Event_KeyDown(key)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    ShowSelectionOnlyWithFocus(*this, true);
    if (GotFocus) GotFocus();
}

void TextArea::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    ShowSelectionOnlyWithFocus(*this, false);
    if (LostFocus) LostFocus();
}

void TextArea::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) ShowSelectionOnlyWithFocus(*this, hasFocus());
}

} // namespace framework
