#pragma once

#include "framework/Listbox.h"

// A list whose table text can carry its column headings and its column count.
// SaveHeadings: the table text begins with a row of the column headings, when
// written and when read. VariableColumnCount: filled from table text, the list
// takes its column count from the text's first row. Both are set in the window
// design, as the extra properties "SaveHeadings" and "VariableColumnCount" of
// the list's record (or by code before the list is filled).
class ListBoxSerializable : public framework::Listbox {
public:
    explicit ListBoxSerializable(QWidget* parent);

    bool SaveHeadings() const override { return saveHeadings_; }
    void SetSaveHeadings(bool on) { saveHeadings_ = on; }
    bool VariableColumnCount() const override { return variableColumnCount_; }
    void SetVariableColumnCount(bool on) { variableColumnCount_ = on; }

protected:
    void ApplyDesign(const framework::ControlRecord& record) override;

private:
    bool saveHeadings_ = false;
    bool variableColumnCount_ = false;
};
