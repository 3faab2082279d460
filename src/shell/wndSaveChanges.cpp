/*
 * Provides the save-before-closing question in two forms. One is a sheet window whose buttons
 * record their caption in ButtonChosen and then hide it. The other is SaveChangesQuestion, which
 * puts the same three answers to the message seam and returns its reply.
 */
#include "shell/wndSaveChanges.h"

#include "framework/MessageSeam.h"
#include "shell/Pictures.h"

namespace {

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign design;
    design.title = QStringLiteral("Save Changes?");
    design.width = 471;
    design.height = 204;
    design.closeBox = false;
    // Only "Cancel" is the cancel button: Escape, and a close by other means,
    // must never discard.
    design.controls = {
        StaticText(QStringLiteral("ExitMessage"), {183, 14, 268, 63},
                   QStringLiteral("Do you want to save the changes to this document?"))
            .Multiline()
            .TextColor(Qt::black)
            .Locks(true, true, true, false),
        Button(QStringLiteral("btnSave"), {382, 164, 69, 20}, QStringLiteral("Save"))
            .Default()
            .Locks(false, false, true, true),
        Button(QStringLiteral("btnCancel"), {301, 164, 69, 20}, QStringLiteral("Cancel"))
            .Cancel()
            .Locks(false, false, true, true),
        Button(QStringLiteral("btnDiscard"), {183, 164, 90, 20}, QStringLiteral("Don't Save"))
            .Locks(false, false, true, true),
        Well(QStringLiteral("ImageWell1"), {20, 14, 144, 144}),
    };
    return design;
}

} // namespace

wndSaveChanges::wndSaveChanges(QWidget* parent)
    : framework::Window(QStringLiteral("wndSaveChanges"), Design(), parent) {
    // The design records have no Bind calls, so each control is looked up here by its design name;
    // these names must match those in Design exactly.
    ExitMessage = Get<framework::Label>(QStringLiteral("ExitMessage"));
    btnSave = Get<framework::PushButton>(QStringLiteral("btnSave"));
    btnCancel = Get<framework::PushButton>(QStringLiteral("btnCancel"));
    btnDiscard = Get<framework::PushButton>(QStringLiteral("btnDiscard"));
    ImageWell1 = Get<framework::ImageWell>(QStringLiteral("ImageWell1"));

    ImageWell1->SetPicture(Pictures::qdx_query());

    btnSave->Action = [this] { btnSave_Action(); };
    btnCancel->Action = [this] { btnCancel_Action(); };
    btnDiscard->Action = [this] { btnDiscard_Action(); };
}

void wndSaveChanges::Choose(const QString& caption) {
    // The caption is stored before the hide, so it is in place when the sheet goes away;
    // ButtonChosen stays empty until a button is pushed.
    ButtonChosen = caption;
    Hide();
}

void wndSaveChanges::btnSave_Action() { Choose(QStringLiteral("Save")); }
void wndSaveChanges::btnCancel_Action() { Choose(QStringLiteral("Cancel")); }
void wndSaveChanges::btnDiscard_Action() { Choose(QStringLiteral("Don't Save")); }

QString SaveChangesQuestion(const QString& windowTitle) {
    framework::MessageRequest request;
    request.kind = framework::MessageKind::SaveChanges;
    request.title = QStringLiteral("Save Changes?");
    // For a window titled Report, the message reads "Do you want to save the changes to Report?"
    request.message = QStringLiteral("Do you want to save the changes to ") + windowTitle + QStringLiteral("?");
    request.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    // Both are indices into buttons: 0 makes Save the default and 1 makes Cancel the cancel
    // button.
    request.defaultButton = 0;
    request.cancelButton = 1;
    return framework::MessageSeam::Get().Ask(request);
}
