#pragma once

#include <QPlainTextEdit>
#include <functional>

#include "framework/Control.h"

namespace framework {

// A multi-line text field of plain text. Its texts have CR line ends: Text
// returns lines joined by CR, and SetText shows CR, LF and CR LF as line breaks.
// Return types a line break and never reaches the default button.
class TextArea : public QPlainTextEdit, public Control {
public:
    explicit TextArea(QWidget* parent);

    QWidget* Widget() override { return this; }

    QString Text() const;
    void SetText(const QString& t);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }

    // Positions count characters from 0, a line end as one.
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int start);
    void SetSelLength(int length);
    QString SelText() const;
    virtual void SelectAll();

    std::function<bool(const QString& key)> KeyDown;
    std::function<void()> TextChange;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

protected:
    void ApplyDesign(const ControlRecord& record) override;

    virtual bool Event_KeyDown(const QString& key);
    virtual void Event_TextChange();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Keeps an unfocused selection unhighlighted whatever colours the control is given.
    void changeEvent(QEvent* event) override;
};

} // namespace framework
