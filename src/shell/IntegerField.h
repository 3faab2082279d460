#pragma once

#include "framework/TextField.h"

// A one-line field for a whole number, optionally negative. Typed keys are
// filtered as they arrive: digits, a leading minus sign and the editing keys
// (backspace, tab, return, the four arrows) pass; anything else is refused with
// a beep (a misplaced minus sign silently). The field is never left empty: an
// emptied field shows "0", selected, so the next digit replaces it. The number
// lives only in the field's text; text set by code is taken as it is.
//
// A KeyDown handler that answers true lets the key in unfiltered. Key presses
// with Ctrl or Meta are commands (copy, paste, undo) and are not filtered;
// Escape goes to the window, whose cancel button answers it.
class IntegerField : public framework::TextField {
public:
    explicit IntegerField(QWidget* parent);

    // Selects the whole text.
    void SelectAll() override;
    // Adds amount to the number at the start of the text (0 when there is none)
    // and selects the whole new text.
    void Add(qint32 amount);
    void Increment() { Add(1); }
    void Decrement() { Add(-1); }

    // The key filter: true refuses the key, false lets the field take it.
    bool Event_KeyDown(const QString& key) override;
    void Event_TextChange() override;

protected:
    // Backspace, tab, return and the arrow keys.
    static bool IsUtilityKey(const QString& key);

    void keyPressEvent(QKeyEvent* event) override;
};
