#pragma once

#include "item_editors/ItemEditorWindow.h"

namespace framework {
class Listbox;
class PushButton;
class TextArea;
class TextField;
} // namespace framework

// The item editor of a multiple-choice question: its column title, question and
// options. Each row of lstOptions is one option: the caption of its radio button
// ("Option") and the value recorded when the participant chooses it ("Value"),
// both edited in place. Bound under "wndMultiChoice"; the options are stored as
// table text without headings.
//
// Every 100 ms ButtonPrimer enables Delete while a row is selected, and Save while
// the column title and the question are not empty and there are two options.
class wndMultiChoice : public ItemEditorWindow {
public:
    wndMultiChoice();

    static framework::WindowDesign Design();

    // Appends an option "Untitled" numbered one above the largest value.
    void btnAdd_Action();
    // Removes the selected option, if any.
    void btnDelete_Action();
    void ButtonPrimer_Action();

private:
    framework::PushButton* btnAdd = nullptr;
    framework::PushButton* btnDelete = nullptr;
    framework::TextField* edtColumnName = nullptr;
    framework::TextArea* edtQuestion = nullptr;
    framework::Listbox* lstOptions = nullptr;
};
