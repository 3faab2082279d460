#pragma once

#include <memory>

#include "document/qDoc.h"
#include "shell/EditorWindow.h"

// The editor window as far as the application needs one before the real editor
// exists: it owns its document, takes the document folder's name as its title and
// counts how often it was brought to the front.
class EditorStandIn : public EditorWindow {
public:
    EditorStandIn() = default;
    ~EditorStandIn() override;
    EditorStandIn(const EditorStandIn&) = delete;
    EditorStandIn& operator=(const EditorStandIn&) = delete;

    void NewDoc() override;
    void LoadDoc(const framework::FolderItem& folder) override;
    framework::FolderItem DocumentFolder() const override;
    QString Title() const override { return title_; }
    void Show() override { ++ShowCount; }
    void Close() override;

    // The document, from NewDoc or LoadDoc until Close.
    std::unique_ptr<qDoc> MyDoc;
    int ShowCount = 0;

private:
    QString title_;
};
