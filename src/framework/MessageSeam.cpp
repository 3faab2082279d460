#include "framework/MessageSeam.h"
#include "framework/SeamSlot.h"

#include "framework/ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace framework {

namespace {

QStyle::StandardPixmap IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error: return QStyle::SP_MessageBoxCritical;
    case MessageKind::Confirm:
    case MessageKind::RepeatConfirm:
    case MessageKind::SaveChanges: return QStyle::SP_MessageBoxQuestion;
    case MessageKind::Note:
    case MessageKind::Other: break;
    }
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

QString MessageRequest::ClosedAnswer() const {
    if (cancelButton >= 0 && cancelButton < buttons.size()) return buttons[cancelButton];
    if (defaultButton >= 0 && defaultButton < buttons.size()) return buttons[defaultButton];
    return QString();
}

// ---- MessageSeam

MessageSeam::~MessageSeam() = default;

MessageSeam& MessageSeam::Get() { return SeamSlot<MessageSeam, RealMessages>::Get(); }

void MessageSeam::Install(std::unique_ptr<MessageSeam> seam) { SeamSlot<MessageSeam, RealMessages>::Install(std::move(seam)); }

// ---- RealMessages

QString RealMessages::Ask(const MessageRequest& request) {
    const KeepFrontWindow front;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    dialog.setModal(true);

    auto* body = new QHBoxLayout;
    auto* icon = new QLabel;
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(IconOf(request.kind), nullptr, &dialog).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    body->addWidget(icon);

    auto* texts = new QVBoxLayout;
    if (!request.heading.isEmpty()) {
        auto* heading = new QLabel(request.heading);
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        texts->addWidget(heading);
    }
    if (!request.message.isEmpty()) {
        auto* message = new QLabel(request.message);
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(message);
    }
    texts->addStretch();
    body->addLayout(texts, 1);

    QString answer;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < request.buttons.size(); ++i) {
        const QString caption = request.buttons[i];
        auto* button = new QPushButton(caption);
        button->setAutoDefault(false);
        if (i == request.defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        QObject::connect(button, &QPushButton::clicked, &dialog, [&answer, &dialog, caption] {
            answer = caption;
            dialog.accept();
        });
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(body);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Escape and the window manager's close button reject the dialog.
    if (dialog.exec() != QDialog::Accepted) answer = request.ClosedAnswer();
    return answer;
}

} // namespace framework
