/*
 * Routes each message request by kind to a designed dialog, parented to the active window and
 * shown modally, and returns the answer text. Kinds it does not handle go to the framework's plain
 * dialog. InstallDesignedMessageDialogs puts this router in the seam, and SaveChangesQuestion asks
 * through whichever seam is installed.
 */
#include "shell/DesignedMessages.h"

#include <QApplication>
#include <QWidget>

#include "framework/ImageWell.h"
#include "shell/MessageDialog.h"
#include "shell/Pictures.h"

using framework::MessageKind;
using framework::MessageRequest;

namespace {

QString ShowError(const MessageRequest& request) {
    // Notes reuse the error design with their own title and picture.
    MessageDialog window(dlgError::Design(), QApplication::activeWindow());
    if (request.kind == MessageKind::Note) {
        window.SetTitle(QStringLiteral("Note"));
        window.Picture()->SetPicture(Pictures::qdx_note());
    }
    window.SetTexts(request.heading, request.message);
    window.ShowModal();
    // The only answer is the default button's text; an index outside buttons gives an empty
    // string.
    return request.buttons.value(request.defaultButton);
}

// The confirming button names the action: it takes the heading as its caption.
QString ShowConfirmation(const MessageRequest& request) {
    MessageDialog window(dlgConfirmation::Design(), QApplication::activeWindow());
    window.SetTexts(request.heading, request.message);
    window.SetConfirmingCaption(request.heading);
    window.ShowModal();
    // Any ending other than confirming gives the request's closed answer.
    return window.Confirmed() ? request.buttons.value(request.defaultButton) : request.ClosedAnswer();
}

// Closed by its close box, the window answers with the empty text.
QString ShowRepeatConfirmation(const MessageRequest& request) {
    MessageDialog window(dlgRepeatConfirmation::Design(), QApplication::activeWindow());
    window.SetTexts(request.heading, request.message);
    window.ShowModal();
    return window.Answer();
}

QString ShowSaveChanges(const MessageRequest& request) {
    MessageDialog window(wndSaveChanges::Design(), QApplication::activeWindow());
    // Without a message SetTexts is not called, and the design's own texts stay.
    if (!request.message.isEmpty()) window.SetTexts(QString(), request.message);
    window.ShowModal();
    // An empty answer, from a window closed without a button, becomes "Cancel".
    return window.Answer().isEmpty() ? QStringLiteral("Cancel") : window.Answer();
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
    // Reached by Other and by any value outside the listed cases.
    return framework::RealMessages().Ask(request);
}

void InstallDesignedMessageDialogs() { framework::MessageSeam::Install(std::make_unique<DesignedMessages>()); }

QString SaveChangesQuestion(const QString& windowTitle) {
    framework::MessageRequest request;
    request.kind = framework::MessageKind::SaveChanges;
    request.title = QStringLiteral("Save Changes?");
    request.message = QStringLiteral("Do you want to save the changes to ") + windowTitle + QStringLiteral("?");
    request.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    // These are indices into buttons: Save is the default button and Cancel the cancel button.
    request.defaultButton = 0;
    request.cancelButton = 1;
    return framework::MessageSeam::Get().Ask(request);
}
