/*
 * Stands in for an editor window. NewDoc and LoadDoc close any old document before replacing it,
 * take the new document's folder name as the title, and create or retitle the Window-menu entry.
 * CancelClose asks about unsaved changes, and Close, which the destructor also runs, hands the
 * entry back and closes the document.
 */
#include "shell/EditorStandIn.h"

#include "framework/MenuItem.h"
#include "framework/MessageSeam.h"
#include "shell/DocumentMenuItem.h"
#include "shell/QuandrixApp.h"

QString SaveChangesQuestion(const QString& windowTitle) {
    framework::MessageRequest request;
    request.kind = framework::MessageKind::SaveChanges;
    request.title = QStringLiteral("Save Changes?");
    request.message = QStringLiteral("Do you want to save the changes to ") + windowTitle + QStringLiteral("?");
    request.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    // These are indexes into buttons: Save (0) is the default answer and Cancel (1) is the cancel
    // answer.
    request.defaultButton = 0;
    request.cancelButton = 1;
    return framework::MessageSeam::Get().Ask(request);
}

EditorStandIn::~EditorStandIn() { Close(); }

void EditorStandIn::NewDoc() {
    // Closing first lets the previous document run its Close before the pointer is replaced.
    CloseDocument();
    MyDoc = std::make_unique<qDoc>();
    title_ = MyDoc->location.Name();
    UpdateMenuItem();
}

void EditorStandIn::LoadDoc(const framework::FolderItem& folder) {
    CloseDocument();
    MyDoc = std::make_unique<qDoc>(folder);
    title_ = MyDoc->location.Name();
    UpdateMenuItem();
}

void EditorStandIn::UpdateMenuItem() {
    if (!HasApp()) return;
    // The entry is installed once per window and only retitled after that.
    if (MyMenuItem == nullptr) {
        MyMenuItem = DocumentMenuItem::Install(QuandrixApp::MenuBar());
        App().AddDocumentMenuItem(MyMenuItem);
    }
    MyMenuItem->SetText(title_);
}

framework::FolderItem EditorStandIn::DocumentFolder() const {
    return MyDoc ? MyDoc->location : framework::FolderItem();
}

bool EditorStandIn::CancelClose() {
    if (!MyDoc || !MyDoc->Dirty) return false;
    const QString answer = SaveChangesQuestion(Title());
    if (answer == QStringLiteral("Save")) {
        MyDoc->Save();
        // Returns true (stay open) only when saving left the document dirty.
        return MyDoc->Dirty;
    }
    return answer != QStringLiteral("Don't Save");
}

void EditorStandIn::Close() {
    // Without an application object the entry is gone already: the application
    // takes every entry it was given out of the menu bar when it ends.
    if (MyMenuItem != nullptr && HasApp()) App().RemoveDocumentMenuItem(MyMenuItem);
    MyMenuItem = nullptr;
    CloseDocument();
}

void EditorStandIn::CloseDocument() {
    if (!MyDoc) return;
    MyDoc->Close();
    MyDoc.reset();
}
