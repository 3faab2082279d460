#include "shell/wndPassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/Pictures.h"

wndPassword::wndPassword(QWidget* parent)
    : DesignedDialog(parent, QStringLiteral("Password Required"), 408, 204, false, {}) {
    txtMessage = AddLabel(QStringLiteral("txtMessage"), QRect(176, 14, 212, 104),
                          QStringLiteral("Please enter the password to proceed to this section:"), false, true);
    btnOK = AddButton(QStringLiteral("btnOK"), QRect(319, 164, 69, 20), QStringLiteral("OK"));
    btnOK->setDefault(true);
    PushButton1 = AddButton(QStringLiteral("PushButton1"), QRect(243, 164, 69, 20), QStringLiteral("Cancel"));
    SetCancelButton(PushButton1);

    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setFrame(true);
    QFont font = edtPassword->font();
    font.setPointSize(12);
    edtPassword->setFont(font);
    QPalette palette = edtPassword->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    edtPassword->setPalette(palette);
    edtPassword->setAttribute(Qt::WA_MacShowFocusRect, false);
    edtPassword->setGeometry(QRect(176, 130, 212, 22));

    theIcon = AddImageWell(QStringLiteral("theIcon"), QRect(20, 14, 144, 144), Pictures::qdx_note());

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Action(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

void wndPassword::btnOK_Action() { hide(); }

void wndPassword::PushButton1_Action() {
    Cancelled = true;
    hide();
}

void wndPassword::ClosedWithoutButton() { PushButton1_Action(); }

void wndPassword::showEvent(QShowEvent* event) {
    DesignedDialog::showEvent(event);
    edtPassword->setFocus(Qt::OtherFocusReason);
}
