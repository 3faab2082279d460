/*
 * Keeps the running dialog's document, settings and saved flag in file-local globals;
 * DialogDocScope installs a document and restores the previous one when it is destroyed.
 */
#include "document/DialogState.h"

#include <utility>

namespace DictionaryUtils {

namespace {
qDoc* dialogDoc = nullptr;
framework::DictionaryPtr dialogSettings;
bool dialogSaved = false;
} // namespace

qDoc* DialogDoc() { return dialogDoc; }
// std::exchange installs doc and keeps the outer document in one step, so nested scopes restore
// their documents in reverse order.
DialogDocScope::DialogDocScope(qDoc* doc) : previous_(std::exchange(dialogDoc, doc)) {}
DialogDocScope::~DialogDocScope() { dialogDoc = previous_; }

framework::DictionaryPtr DialogSettings() { return dialogSettings; }
void SetDialogSettings(framework::DictionaryPtr settings) { dialogSettings = std::move(settings); }

bool DialogSaved() { return dialogSaved; }
void SetDialogSaved(bool saved) { dialogSaved = saved; }

} // namespace DictionaryUtils
