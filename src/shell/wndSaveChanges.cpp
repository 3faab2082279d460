#include "shell/wndSaveChanges.h"

#include <QLabel>
#include <QPushButton>

#include "shell/Pictures.h"

wndSaveChanges::wndSaveChanges(QWidget* parent)
    : DesignedDialog(parent, QStringLiteral("Save Changes?"), 471, 204, false, {}) {
    ExitMessage = AddLabel(QStringLiteral("ExitMessage"), QRect(183, 14, 268, 63),
                           QStringLiteral("Do you want to save the changes to this document?"), false, true);
    btnSave = AddButton(QStringLiteral("btnSave"), QRect(382, 164, 69, 20), QStringLiteral("Save"));
    btnSave->setDefault(true);
    btnCancel = AddButton(QStringLiteral("btnCancel"), QRect(301, 164, 69, 20), QStringLiteral("Cancel"));
    btnDiscard = AddButton(QStringLiteral("btnDiscard"), QRect(183, 164, 90, 20), QStringLiteral("Don't Save"));
    // Both "Cancel" and "Don't Save" carry the cancel flag in the design; Escape
    // must never discard, so it pushes "Cancel".
    SetCancelButton(btnCancel);
    ImageWell1 = AddImageWell(QStringLiteral("ImageWell1"), QRect(20, 14, 144, 144), Pictures::qdx_query());
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Action(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Action(); });
    connect(btnDiscard, &QPushButton::clicked, this, [this] { btnDiscard_Action(); });
}

void wndSaveChanges::Choose(const QString& caption) {
    ButtonChosen = caption;
    hide();
}

void wndSaveChanges::btnSave_Action() { Choose(QStringLiteral("Save")); }
void wndSaveChanges::btnCancel_Action() { Choose(QStringLiteral("Cancel")); }
void wndSaveChanges::btnDiscard_Action() { Choose(QStringLiteral("Don't Save")); }

void wndSaveChanges::ClosedWithoutButton() { btnCancel_Action(); }
