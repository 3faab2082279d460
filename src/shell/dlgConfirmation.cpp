#include "shell/dlgConfirmation.h"

#include <QLabel>
#include <QPushButton>

#include "shell/Pictures.h"

dlgConfirmation::dlgConfirmation(QWidget* parent)
    : DesignedDialog(parent, QStringLiteral("Confirm"), 408, 204, true,
                     Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    btnOK = AddButton(QStringLiteral("btnOK"), QRect(316, 164, 72, 20), QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnCancel = AddButton(QStringLiteral("btnCancel"), QRect(232, 164, 72, 20), QStringLiteral("Cancel"));
    SetCancelButton(btnCancel);
    theIcon = AddImageWell(QStringLiteral("theIcon"), QRect(20, 14, 144, 144), Pictures::qdx_query());
    txtMessage = AddLabel(QStringLiteral("txtMessage"), QRect(176, 46, 212, 106), QString(), false, true);
    txtHeading = AddLabel(QStringLiteral("txtHeading"), QRect(176, 14, 212, 20), QString(), true, false);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Action(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Action(); });
}

void dlgConfirmation::btnOK_Action() {
    Confirmed = true;
    hide();
}

void dlgConfirmation::btnCancel_Action() { hide(); }
