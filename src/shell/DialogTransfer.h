#pragma once

#include <QString>

#include "document/DialogState.h"
#include "framework/Dictionary.h"

class qDoc;
namespace framework {
class Window;
}

// The settings dialogs' runner: fills a dialog's controls from a settings
// dictionary through the control bindings (the window's class name is the
// binding section), shows it modally, and copies the controls back on Save. How
// a value is written depends only on the control's kind: a tab panel stores its
// tab's number, text fields and areas their escaped text, lists their table text,
// check boxes and radio buttons "TRUE" or "FALSE", pop-ups their chosen row's
// text, canvases and movie players the asset name in their help tag. The
// window's title travels under "WindowTitle".
namespace DictionaryUtils {

// Runs w modally on d for doc (nil allowed) and closes it; true when the author
// saved. The dictionary changes only by Save (the bound keys and "WindowTitle").
// A nil window or dictionary is reported and gives false.
bool RunDialog(framework::Window* w, const QString& section, const framework::DictionaryPtr& d, qDoc* doc);

// Sets the window's title and every bound control whose key d holds; calls no
// handler itself (the controls raise their change events as they do for code).
// A DialogWindow is then told that its settings are loaded.
void DictionaryToWindow(framework::Window* w, const QString& section, const framework::DictionaryPtr& d);

// Writes the window's title and every bound control into DialogSettings, then
// sets DialogSaved. Each dialog's Save button calls it. Without DialogSettings
// (no dialog run) it throws NilObjectException.
void WindowToDictionary(framework::Window* w, const QString& section);

// Stores the designed values of a window never shown into d (for doc), then
// closes the window.
void GetDialogDefaults(framework::Window* w, const QString& section, const framework::DictionaryPtr& d, qDoc* doc);

} // namespace DictionaryUtils
