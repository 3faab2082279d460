#include "shell/dlgError.h"

#include <QLabel>
#include <QPushButton>

#include "shell/Pictures.h"

dlgError::dlgError(QWidget* parent)
    : DesignedDialog(parent, QStringLiteral("Error"), 408, 204, false, Qt::WindowMinimizeButtonHint) {
    btnOK = AddButton(QStringLiteral("btnOK"), QRect(316, 170, 72, 20), QStringLiteral("OK"));
    btnOK->setDefault(true);
    dialogIcon = AddImageWell(QStringLiteral("dialogIcon"), QRect(20, 14, 144, 144), qdx_error());
    txtMessage = AddLabel(QStringLiteral("txtMessage"), QRect(176, 46, 212, 112), QString(), false, true);
    txtHeading = AddLabel(QStringLiteral("txtHeading"), QRect(176, 14, 212, 20), QString(), true, false);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Action(); });
}

void dlgError::btnOK_Action() { hide(); }
