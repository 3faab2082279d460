#pragma once

#include "framework/Dictionary.h"

class qDoc;

// The state of the settings dialog that runs (one at a time): the document it
// edits, the settings dictionary its Save writes into, and whether it was saved.
// The dialog runner (in the shell) sets them; media code reads DialogDoc to copy
// chosen files into the document while a dialog is open.
namespace DictionaryUtils {

// The document of the running dialog; nullptr when none runs (the runner forgets
// it when the dialog ends, so it never outlives its document).
qDoc* DialogDoc();
void SetDialogDoc(qDoc* doc);

// The dictionary of the last dialog run or read for defaults; nil at start.
framework::DictionaryPtr DialogSettings();
void SetDialogSettings(framework::DictionaryPtr settings);

// False while a dialog runs until its Save; true after a Save, until the next run.
bool DialogSaved();
void SetDialogSaved(bool saved);

} // namespace DictionaryUtils
