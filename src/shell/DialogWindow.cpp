/*
 * Gives every settings dialog its Save and Cancel buttons. SaveAndCancel supplies their design
 * records, the constructor binds them and wires each one to a virtual handler, and Save copies the
 * controls into the settings through WindowToDictionary before hiding, which ends the modal run.
 */
#include "shell/DialogWindow.h"

#include "framework/PushButton.h"
#include "shell/DialogTransfer.h"

DialogWindow::DialogWindow(const QString& className, const framework::WindowDesign& design, QWidget* parent)
    : framework::Window(className, design, parent) {
    // Binding must come first because it fills btnOK and btnDiscard. They stay nullptr in a design
    // without them, and then the wiring below is skipped.
    BindMembers(this);
    if (btnOK != nullptr) btnOK->Action = [this] { btnOK_Action(); };
    if (btnDiscard != nullptr) btnDiscard->Action = [this] { btnDiscard_Action(); };
}

void DialogWindow::btnOK_Action() {
    DictionaryUtils::WindowToDictionary(this, ClassName());
    Hide();
}

void DialogWindow::btnDiscard_Action() { Hide(); }

namespace {
constexpr int kButtonWidth = 69;
constexpr int kButtonHeight = 20;
constexpr int kEdgeToSave = 20 + kButtonWidth; // Save's left from the right edge
constexpr int kSaveToCancel = 81;               // Cancel's left from Save's
} // namespace

QList<framework::ControlRecord> DialogWindow::SaveAndCancel(int width, int top, bool saveEnabled) {
    using namespace framework;
    // Example: width 400 puts Save at 311 and Cancel at 230.
    const int saveLeft = width - kEdgeToSave;
    ControlRecord save = Button(QStringLiteral("btnOK"), {saveLeft, top, kButtonWidth, kButtonHeight}, QStringLiteral("Save"))
                             .Bind(&DialogWindow::btnOK)
                             .Default()
                             .Locks(false, false, true, true);
    if (!saveEnabled) save.Disabled();
    return {
        save,
        Button(QStringLiteral("btnDiscard"), {saveLeft - kSaveToCancel, top, kButtonWidth, kButtonHeight}, QStringLiteral("Cancel"))
            .Bind(&DialogWindow::btnDiscard)
            .Cancel()
            .Locks(false, false, true, true),
    };
}
