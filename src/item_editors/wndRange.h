#pragma once

#include "item_editors/ItemEditorWindow.h"

namespace framework {
class TextArea;
class TextField;
} // namespace framework

// The item editor of a range-response question: the question, the data column,
// the lowest and highest whole numbers of its scale and the labels under its
// ends and its middle. Bound under "wndRange".
//
// The timer ButtonPrimer (every 100 ms) keeps the window in step with the
// numbers, read as the run window reads them (ValInt32): the middle label is
// enabled while the span max - min is even (0 and negative spans included);
// a scale whose maximum is not above its minimum, or that would hold more than
// kMaxPoints points, shows its maximum in red, says why in the maximum's help
// tag and keeps Save off; otherwise Save is on while the column title and the
// question are not empty.
class wndRange : public ItemEditorWindow {
public:
    wndRange();

    static framework::WindowDesign Design();

    // The most points a scale may hold; the run window shows no larger one.
    static constexpr qint64 kMaxPoints = 1000;

    void ButtonPrimer_Action();

private:
    framework::TextField* edtColumnName = nullptr;
    framework::TextArea* edtQuestion = nullptr;
    framework::TextField* edtLabelMin = nullptr;
    framework::TextField* edtLabelMid = nullptr;
    framework::TextField* edtLabelMax = nullptr;
    framework::TextField* edtValueMin = nullptr;
    framework::TextField* edtValueMax = nullptr;
};
