#pragma once

#include "item_editors/ItemEditorWindow.h"

namespace framework {
class CheckBox;
class Listbox;
class PushButton;
class TextField;
} // namespace framework

// The item editor of a keystroke response: an item that shows nothing and
// records every press of one of its keys, with its time, under its data column.
// The author gives the column title, the keys (each with a feedback text kept
// beside it) and whether a key continues the section. Bound under "wndKeystroke".
//
// A Key cell takes effect at run time only when it decodes to one character: a
// character typed as itself, one space for the space bar, or the escapes "\t"
// (tab) and "\n" (return), which stay two characters in the list and in the
// settings. Cells holding a space, "\t" or "\n" are drawn as [space], [tab] and
// [return]; the drawing leaves the cell's text alone.
//
// The timer ButtonPrimer (every 100 ms) enables "-" while a row is selected and
// Save while the column title is not empty and at least one key is listed.
class wndKeystroke : public ItemEditorWindow {
public:
    wndKeystroke();

    static framework::WindowDesign Design();

    // The label a cell of this text is drawn with ("[space]", "[tab]",
    // "[return]"), or the empty text when the cell shows its own text.
    static QString CellLabel(const QString& cellText);

    // The window's handlers.
    void btnAdd_Action();
    void btnRemove_Action();
    bool lstOptions_CellClick(int row, int column);
    void ButtonPrimer_Action();

private:
    framework::TextField* edtColumnName = nullptr;
    framework::Listbox* lstOptions = nullptr;
    framework::CheckBox* chkContinueAfterKeystroke = nullptr;
    framework::PushButton* btnAdd = nullptr;
    framework::PushButton* btnRemove = nullptr;
};
