#pragma once

// The editor window the shell tests give the application in place of the real
// one: it owns its document, takes the document folder's name as its title, has
// an entry under that title in the Window menu while it has a document (when an
// application object exists), and logs "new <title>", "load <title>",
// "show <title>" and "close <title>".

#include <QStringList>
#include <memory>

#include "document/qDoc.h"
#include "framework/MenuItem.h"
#include "shell/DesignedMessages.h"
#include "shell/DocumentMenuItem.h"
#include "shell/QuandrixApp.h"
#include "shell/QuestionnaireEditor.h"
#include "support/ShownDocument.h"

namespace shelltest {

class LoggingEditor : public QuestionnaireEditor {
public:
    explicit LoggingEditor(QStringList& log) : log_(log) {}
    ~LoggingEditor() override { Close(); }
    LoggingEditor(const LoggingEditor&) = delete;
    LoggingEditor& operator=(const LoggingEditor&) = delete;

    void NewDoc() override {
        CloseDocument();
        MyDoc = std::make_unique<qDoc>();
        Opened(QStringLiteral("new "));
    }
    void LoadDoc(const framework::FolderItem& folder) override {
        CloseDocument();
        MyDoc = std::make_unique<qDoc>(folder, testsupport::ShownReport());
        Opened(QStringLiteral("load "));
    }
    framework::FolderItem DocumentFolder() const override {
        return MyDoc ? MyDoc->location : framework::FolderItem();
    }
    QString Title() const override { return title_; }
    void Show() override { log_.append(QStringLiteral("show ") + title_); }
    // A dirty document asks the save-changes question: "Save" saves and keeps the
    // window open only when the document is still unsaved afterwards, "Cancel"
    // keeps it open, "Don't Save" lets it close.
    bool CancelClose() override {
        if (!MyDoc || !MyDoc->Dirty) return false;
        const QString answer = SaveChangesQuestion(title_);
        if (answer == QStringLiteral("Save")) return !testsupport::shown::Save(*MyDoc) || MyDoc->Dirty;
        return answer != QStringLiteral("Don't Save");
    }
    // Lets go of the document and hands the Window-menu entry back to the application.
    void Close() override {
        if (MyDoc) log_.append(QStringLiteral("close ") + title_);
        // Without an application object the entry is gone already: the application
        // takes every entry it was given out of the menu bar when it ends.
        if (MyMenuItem != nullptr && HasApp()) App().RemoveDocumentMenuItem(MyMenuItem);
        MyMenuItem = nullptr;
        CloseDocument();
    }

    // The document, from NewDoc or LoadDoc until Close.
    std::unique_ptr<qDoc> MyDoc;
    // The window's entry in the Window menu, from NewDoc or LoadDoc until Close.
    framework::MenuItem* MyMenuItem = nullptr;

private:
    void Opened(const QString& what) {
        title_ = MyDoc->location.Name();
        if (HasApp()) {
            if (MyMenuItem == nullptr) {
                MyMenuItem = DocumentMenuItem::Install(QuandrixApp::MenuBar());
                App().AddDocumentMenuItem(MyMenuItem);
            }
            MyMenuItem->SetText(title_);
        }
        log_.append(what + title_);
    }
    void CloseDocument() {
        if (!MyDoc) return;
        MyDoc->Close();
        MyDoc.reset();
    }

    QStringList& log_;
    QString title_;
};

} // namespace shelltest
