#pragma once

#include <QLineEdit>
#include <functional>

#include "framework/Control.h"

namespace framework {

// A one-line text field, optionally masked. Selection positions count from 0.
// TextChange is raised whenever the text changes, by typing or by code.
// Subclasses filter keys by overriding Event_KeyDown.
class TextField : public QLineEdit, public Control {
public:
    explicit TextField(QWidget* parent);

    QWidget* Widget() override { return this; }

    QString Text() const { return text(); }
    void SetText(const QString& t);
    bool Masked() const { return echoMode() == QLineEdit::Password; }
    void SetMasked(bool on) { setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    // The colour of the typed text (an alert colour, say); nothing is redrawn when it
    // is already that colour.
    void SetTextColor(const QColor& color);

    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int start);
    void SetSelLength(int length);
    QString SelText() const { return selectedText(); }
    virtual void SelectAll();

    // Events for the window's code. KeyDown gets the key (see KeyText); true
    // swallows it.
    std::function<bool(const QString& key)> KeyDown;
    std::function<void()> TextChange;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

protected:
    void ApplyDesign(const ControlRecord& record) override;

    // The events as the class sees them; by default they raise the handlers above.
    virtual bool Event_KeyDown(const QString& key);
    virtual void Event_TextChange();
    virtual void Event_GotFocus();
    virtual void Event_LostFocus();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Keeps an unfocused selection unhighlighted whatever colours the control is given.
    void changeEvent(QEvent* event) override;
};

} // namespace framework
