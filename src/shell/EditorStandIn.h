#pragma once

#include <memory>

#include "document/qDoc.h"
#include "shell/QuestionnaireEditor.h"

namespace framework {
class MenuItem;
}

// The question asked before an editor window with unsaved changes closes:
// "Save", "Cancel" or "Don't Save". Escape, or closing the question without an
// answer, is "Cancel"; only "Don't Save" discards.
QString SaveChangesQuestion(const QString& windowTitle);

// The editor window as far as the application needs one before the real editor
// exists: it owns its document, takes the document folder's name as its title,
// stands in the Window menu under that title while it has a document (when an
// application object exists) and counts how often it was brought to the front.
class EditorStandIn : public QuestionnaireEditor {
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
    // Lets go of the document and hands the Window-menu entry back to the application.
    void Close() override;

    // The document, from NewDoc or LoadDoc until Close.
    std::unique_ptr<qDoc> MyDoc;
    // The window's entry in the Window menu, from NewDoc or LoadDoc until Close;
    // its text is the window's title.
    framework::MenuItem* MyMenuItem = nullptr;
    int ShowCount = 0;

private:
    void CloseDocument();
    // Makes the Window-menu entry if there is none yet and gives it the title.
    void UpdateMenuItem();

    QString title_;
};
