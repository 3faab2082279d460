#pragma once

#include <memory>

#include "document/qDoc.h"
#include "shell/EditorWindow.h"

// The question asked before an editor window with unsaved changes closes:
// "Save", "Cancel" or "Don't Save". Escape, or closing the question without an
// answer, is "Cancel"; only "Don't Save" discards.
QString SaveChangesQuestion(const QString& windowTitle);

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
    // Asks SaveChangesQuestion when the document is dirty: "Save" saves and keeps
    // the window open only when the document is still unsaved afterwards,
    // "Cancel" keeps it open, "Don't Save" lets it close.
    bool CancelClose() override;
    void Close() override;

    // The document, from NewDoc or LoadDoc until Close.
    std::unique_ptr<qDoc> MyDoc;
    int ShowCount = 0;

private:
    QString title_;
};
