#pragma once

#include <QString>
#include <memory>

#include "framework/Dictionary.h"

class qDoc;
namespace framework {
class Window;
}

// Runs the settings dialog of a window class for the document layer: a new
// window of the class (from the window factory), run on settings with the class
// name as binding section. False, with nothing shown, for a class without a window.
bool RunSettingsDialog(const QString& windowClass, const framework::DictionaryPtr& settings, qDoc* doc);

// Gives the document layer RunSettingsDialog as its settings-dialog runner.
void InstallSettingsDialogRunner();

namespace QuestionnaireUtils {

// The item editor lookup: a new editor window for an item kind of the kinds
// table (compared without regard to case), not shown, with section set to its
// class name, which is also its binding section. For any other kind, or a kind
// whose window is not registered, nullptr and an empty section; nothing is shown.
std::unique_ptr<framework::Window> EditorWindow(const QString& itemType, QString& section);

} // namespace QuestionnaireUtils
