#include "shell/EditorStandIn.h"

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

void EditorStandIn::Close() {
    if (!MyDoc) return;
    MyDoc->Close();
    MyDoc.reset();
}
