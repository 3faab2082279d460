#pragma once

#include "framework/Dictionary.h"

class qDoc;

// The state of the settings dialog that runs (one at a time): the document it
// edits, the settings dictionary its Save writes into, and whether it was saved.
// The dialog runner (in the shell) sets them; media code reads DialogDoc to copy
// chosen files into the document while a dialog is open.
namespace DictionaryUtils {

// The document of the running dialog; nullptr when none runs. Only a
// DialogDocScope sets it, for as long as its dialog runs.
qDoc* DialogDoc();

// Makes doc the dialog's document while the scope lasts and gives the previous
// one back when it ends, however it ends: a dialog opened from inside another
// hands the outer dialog its document back, and none outlives its dialog.
class DialogDocScope {
public:
    explicit DialogDocScope(qDoc* doc);
    ~DialogDocScope();
    DialogDocScope(const DialogDocScope&) = delete;
    DialogDocScope& operator=(const DialogDocScope&) = delete;

private:
    qDoc* previous_;
};

// The dictionary of the last dialog run or read for defaults; nil at start.
framework::DictionaryPtr DialogSettings();
void SetDialogSettings(framework::DictionaryPtr settings);

// False while a dialog runs until its Save; true after a Save, until the next run.
bool DialogSaved();
void SetDialogSaved(bool saved);

} // namespace DictionaryUtils
