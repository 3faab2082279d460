#pragma once

#include "item_editors/ItemEditorWindow.h"

namespace framework {
class CheckBox;
class TextArea;
class TextField;
} // namespace framework

// The item editor of a text-response question: the question, the data column,
// a default answer, whether the answer may run over several lines (and then
// the height of its area, "80px" or "4li"), and whether the participant may go
// on without typing. Bound under "wndTextResponse".
//
// The timer ButtonPrimer (every 100 ms) enables Save while the question and the
// column title are not empty, and the height field while multi-line answers
// are allowed; a disabled height keeps its text and is saved all the same.
class wndTextResponse : public ItemEditorWindow {
public:
    wndTextResponse();

    static framework::WindowDesign Design();

    void ButtonPrimer_Action();

private:
    framework::TextField* edtColumnName = nullptr;
    framework::TextArea* edtQuestion = nullptr;
    framework::CheckBox* chkMultiLine = nullptr;
    framework::TextField* edtResponseHeight = nullptr;
};
