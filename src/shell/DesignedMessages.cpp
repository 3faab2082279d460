#include "shell/DesignedMessages.h"

#include <QApplication>
#include <QWidget>

#include "shell/Pictures.h"
#include "shell/dlgConfirmation.h"
#include "shell/dlgError.h"
#include "shell/dlgRepeatConfirmation.h"
#include "shell/wndSaveChanges.h"

using framework::MessageKind;
using framework::MessageRequest;

namespace {

QString ShowError(const MessageRequest& request) {
    dlgError window(QApplication::activeWindow());
    if (request.kind == MessageKind::Note) {
        window.SetTitle(QStringLiteral("Note"));
        window.dialogIcon->SetPicture(Pictures::qdx_note());
    }
    window.SetTexts(request.heading, request.message);
    window.ShowModal();
    return request.buttons.value(request.defaultButton);
}

// The confirming button names the action: it takes the heading as its caption.
QString ShowConfirmation(const MessageRequest& request) {
    dlgConfirmation window(QApplication::activeWindow());
    window.SetTexts(request.heading, request.message);
    window.SetConfirmingCaption(request.heading);
    window.ShowModal();
    return window.Confirmed ? request.buttons.value(request.defaultButton) : request.ClosedAnswer();
}

// Closed by its close box, the window answers with the empty text.
QString ShowRepeatConfirmation(const MessageRequest& request) {
    dlgRepeatConfirmation window(QApplication::activeWindow());
    window.SetTexts(request.heading, request.message);
    window.ShowModal();
    return window.ButtonPushed;
}

QString ShowSaveChanges(const MessageRequest& request) {
    wndSaveChanges window(QApplication::activeWindow());
    if (!request.message.isEmpty()) window.ExitMessage->SetText(request.message);
    window.ShowModal();
    return window.ButtonChosen.isEmpty() ? QStringLiteral("Cancel") : window.ButtonChosen;
}

} // namespace

QString DesignedMessages::Show(const MessageRequest& request) {
    switch (request.kind) {
    case MessageKind::Error:
    case MessageKind::Note: return ShowError(request);
    case MessageKind::Confirm: return ShowConfirmation(request);
    case MessageKind::RepeatConfirm: return ShowRepeatConfirmation(request);
    case MessageKind::SaveChanges: return ShowSaveChanges(request);
    case MessageKind::Other: break;
    }
    return framework::RealMessages().Ask(request);
}

void InstallDesignedMessageDialogs() { framework::MessageSeam::Install(std::make_unique<DesignedMessages>()); }
