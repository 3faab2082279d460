/*
 * Connects window creation to the document layer. RunSettingsDialog makes a window of a named
 * class through the window factory and passes it to DictionaryUtils::RunDialog.
 * InstallSettingsDialogRunner registers that function with DocumentHooks. EditorWindow maps an
 * item kind to its editor class through ItemKinds.
 */
#include "shell/SettingsDialogRunner.h"

#include "document/DocumentHooks.h"
#include "document/ItemKinds.h"
#include "framework/Window.h"
#include "framework/WindowFactory.h"
#include "shell/DialogTransfer.h"

bool RunSettingsDialog(const QString& windowClass, const framework::DictionaryPtr& settings, qDoc* doc) {
    std::unique_ptr<framework::Window> window = framework::NewWindow(windowClass);
    // A class the factory cannot make gives false before RunDialog runs. The unique_ptr destroys
    // the window when the function returns.
    if (!window) return false;
    return DictionaryUtils::RunDialog(window.get(), windowClass, settings, doc);
}

void InstallSettingsDialogRunner() { DocumentHooks::SetSettingsDialogRunner(&RunSettingsDialog); }

namespace QuestionnaireUtils {

std::unique_ptr<framework::Window> EditorWindow(const QString& itemType, QString& section) {
    const QString windowClass = ItemKinds::EditorClass(itemType);
    std::unique_ptr<framework::Window> window = windowClass.isEmpty() ? nullptr : framework::NewWindow(windowClass);
    // The section is set only when a window was made, so a caller can test either the pointer or
    // the section.
    section = window ? windowClass : QString();
    return window;
}

} // namespace QuestionnaireUtils
