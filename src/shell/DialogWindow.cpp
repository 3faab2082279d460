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

void DialogWindow::AddSaveAndCancel(framework::WindowDesign& design) {
    const int top = design.height - 20 - 22;
    design.controls.append(framework::Button(QStringLiteral("btnOK"), {design.width - 20 - 80, top, 80, 22},
                                             QStringLiteral("Save"))
                               .Default()
                               .Locks(false, false, true, true));
    design.controls.append(framework::Button(QStringLiteral("btnDiscard"), {design.width - 20 - 80 - 12 - 80, top, 80, 22},
                                             QStringLiteral("Cancel"))
                               .Cancel()
                               .Locks(false, false, true, true));
}
