#include "shell/EditorStandIn.h"

#include "framework/MessageSeam.h"

QString SaveChangesQuestion(const QString& windowTitle) {
    framework::MessageRequest request;
    request.kind = framework::MessageKind::SaveChanges;
    request.title = QStringLiteral("Save Changes?");
    request.message = QStringLiteral("Do you want to save the changes to ") + windowTitle + QStringLiteral("?");
    request.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    request.defaultButton = 0;
    request.cancelButton = 1;
    return framework::MessageSeam::Get().Ask(request);
}

EditorStandIn::~EditorStandIn() { Close(); }

void EditorStandIn::NewDoc() {
    Close();
    MyDoc = std::make_unique<qDoc>();
    title_ = MyDoc->location.Name();
}

void EditorStandIn::LoadDoc(const framework::FolderItem& folder) {
    Close();
    MyDoc = std::make_unique<qDoc>(folder);
    title_ = MyDoc->location.Name();
}

framework::FolderItem EditorStandIn::DocumentFolder() const {
    return MyDoc ? MyDoc->location : framework::FolderItem();
}

bool EditorStandIn::CancelClose() {
    if (!MyDoc || !MyDoc->Dirty) return false;
    const QString answer = SaveChangesQuestion(Title());
    if (answer == QStringLiteral("Save")) {
        MyDoc->Save();
        return MyDoc->Dirty;
    }
    return answer != QStringLiteral("Don't Save");
}

void EditorStandIn::Close() {
    if (!MyDoc) return;
    MyDoc->Close();
    MyDoc.reset();
}
