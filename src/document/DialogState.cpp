#include "document/DialogState.h"

namespace DictionaryUtils {

namespace {
qDoc* dialogDoc = nullptr;
framework::DictionaryPtr dialogSettings;
bool dialogSaved = false;
} // namespace

qDoc* DialogDoc() { return dialogDoc; }
void SetDialogDoc(qDoc* doc) { dialogDoc = doc; }

framework::DictionaryPtr DialogSettings() { return dialogSettings; }
void SetDialogSettings(framework::DictionaryPtr settings) { dialogSettings = std::move(settings); }

bool DialogSaved() { return dialogSaved; }
void SetDialogSaved(bool saved) { dialogSaved = saved; }

} // namespace DictionaryUtils
