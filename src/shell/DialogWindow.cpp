#include "shell/DialogWindow.h"

#include "framework/PushButton.h"
#include "shell/DialogTransfer.h"

DialogWindow::DialogWindow(const QString& className, const framework::WindowDesign& design, QWidget* parent)
    : framework::Window(className, design, parent) {
    if (auto* ok = dynamic_cast<framework::PushButton*>(Find(QStringLiteral("btnOK"))))
        ok->Action = [this] { btnOK_Action(); };
    if (auto* discard = dynamic_cast<framework::PushButton*>(Find(QStringLiteral("btnDiscard"))))
        discard->Action = [this] { btnDiscard_Action(); };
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
    const int saveLeft = width - kEdgeToSave;
    ControlRecord save = Button(QStringLiteral("btnOK"), {saveLeft, top, kButtonWidth, kButtonHeight}, QStringLiteral("Save"))
                             .Default()
                             .Locks(false, false, true, true);
    if (!saveEnabled) save.Disabled();
    return {
        save,
        Button(QStringLiteral("btnDiscard"), {saveLeft - kSaveToCancel, top, kButtonWidth, kButtonHeight}, QStringLiteral("Cancel"))
            .Cancel()
            .Locks(false, false, true, true),
    };
}
