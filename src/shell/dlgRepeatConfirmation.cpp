#include "shell/dlgRepeatConfirmation.h"

#include <QLabel>
#include <QPushButton>

#include "shell/Pictures.h"

dlgRepeatConfirmation::dlgRepeatConfirmation(QWidget* parent)
    : DesignedDialog(parent, QStringLiteral("Confirm"), 408, 224, true,
                     Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    btnYes = AddButton(QStringLiteral("btnYes"), QRect(316, 184, 72, 20), QStringLiteral("Yes"));
    btnYes->setDefault(true);
    btnNo = AddButton(QStringLiteral("btnNo"), QRect(232, 184, 72, 20), QStringLiteral("No"));
    SetCancelButton(btnNo);
    theIcon = AddImageWell(QStringLiteral("theIcon"), QRect(20, 14, 144, 144), Pictures::qdx_query());
    txtMessage = AddLabel(QStringLiteral("txtMessage"), QRect(176, 46, 212, 112), QString(), false, true);
    txtHeading = AddLabel(QStringLiteral("txtHeading"), QRect(176, 14, 212, 20), QString(), true, false);
    btnYesToAll = AddButton(QStringLiteral("btnYesToAll"), QRect(116, 184, 84, 20), QStringLiteral("Yes to All"));
    btnNoToAll = AddButton(QStringLiteral("btnNoToAll"), QRect(20, 184, 84, 20), QStringLiteral("No to All"));
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYes_Action(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNo_Action(); });
    connect(btnYesToAll, &QPushButton::clicked, this, [this] { btnYesToAll_Action(); });
    connect(btnNoToAll, &QPushButton::clicked, this, [this] { btnNoToAll_Action(); });
}

void dlgRepeatConfirmation::Answer(const QString& caption) {
    ButtonPushed = caption;
    hide();
}

void dlgRepeatConfirmation::btnYes_Action() { Answer(QStringLiteral("Yes")); }
void dlgRepeatConfirmation::btnNo_Action() { Answer(QStringLiteral("No")); }
void dlgRepeatConfirmation::btnYesToAll_Action() { Answer(QStringLiteral("Yes to All")); }
void dlgRepeatConfirmation::btnNoToAll_Action() { Answer(QStringLiteral("No to All")); }
