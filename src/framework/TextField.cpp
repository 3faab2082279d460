/*
 * Wraps a QLineEdit as a Control, with an optional masked echo mode and selection positions
 * clamped to the text length. Text changes are raised through RaiseEvent, and SetText changes the
 * text inside ChangeByCode. Key and focus events pass through virtual Event_ methods that call the
 * optional std::function handlers. The selection highlight is shown only while focused, and it is
 * reapplied on palette changes.
 */
#include "framework/TextField.h"

#include <QKeyEvent>

#include "framework/ControlEvents.h"
#include "framework/KeyText.h"
#include "framework/SelectionColors.h"

namespace framework {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { RaiseEvent([this] { Event_TextChange(); }); });
    ShowSelectionOnlyWithFocus(*this, false);
}

void TextField::SetText(const QString& t) {
    ChangeByCode([&] { setText(t); });
}

// Without a selection, QLineEdit's selectionStart gives -1, so the cursor position is used as the
// start.
int TextField::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

int TextField::SelLength() const { return hasSelectedText() ? selectionLength() : 0; }

void TextField::SetSelStart(int start) {
    // Moving the cursor also clears any selection; start is clamped to 0..text length.
    setCursorPosition(qBound(0, start, int(text().size())));
}

void TextField::SetSelLength(int length) {
    const int start = SelStart();
    // With "hello", start 3 and length 10, end clamps to 5 and "lo" is selected; a length of 0 or
    // less leaves end equal to start.
    const int end = qBound(start, start + qMax(0, length), int(text().size()));
    // An empty selection just places the cursor at start.
    if (end == start)
        setCursorPosition(start);
    else
        setSelection(start, end - start);
}

void TextField::SelectAll() {
    SetSelStart(0);
    SetSelLength(int(text().size()));
}

void TextField::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    SetMasked(record.masked);
    setReadOnly(record.readOnly);
    setText(record.caption);
}

bool TextField::Event_KeyDown(const QString& key) { return KeyDown && KeyDown(key); }

void TextField::Event_TextChange() {
    if (TextChange) TextChange();
}

void TextField::Event_GotFocus() {
    if (GotFocus) GotFocus();
}

void TextField::Event_LostFocus() {
    if (LostFocus) LostFocus();
}

void TextField::keyPressEvent(QKeyEvent* event) {
    const QString key = KeyText(*event);
    // A key with no text skips the handler; a handler returning true swallows the key before
    // QLineEdit sees it.
    if (!key.isEmpty() && Event_KeyDown(key)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    ShowSelectionOnlyWithFocus(*this, true);
    Event_GotFocus();
}

void TextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    ShowSelectionOnlyWithFocus(*this, false);
    Event_LostFocus();
}

void TextField::SetTextColor(const QColor& color) {
    QPalette p = palette();
    // Returning early avoids setPalette, and with it the palette change handled in changeEvent.
    if (p.color(QPalette::Text) == color) return;
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void TextField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // A new palette could bring back the selection colours, so they are applied again for the
    // current focus.
    if (event->type() == QEvent::PaletteChange) ShowSelectionOnlyWithFocus(*this, hasFocus());
}

} // namespace framework
