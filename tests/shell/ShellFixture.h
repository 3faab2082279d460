#pragma once

// A fixture for the application object: a fresh folder per test (also the
// temporary folder, where new documents live), a folder that stands for the one
// holding the program, and a QuandrixApp whose runtime start window, launcher and
// editor windows (LoggingEditor) write what happens to them into one log.

#include <QDir>
#include <QStringList>
#include <memory>

#include "app/Install.h"
#include "document/DocumentFolderFixture.h"
#include "document/DocumentHooks.h"
#include "shell/LoggingEditor.h"
#include "shell/QuandrixApp.h"

namespace shelltest {

class ShellTest : public documenttest::DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        ASSERT_TRUE(ProgramFolder().CreateAsFolder());
        framework::FolderItem::SetApplicationFolderForTesting(ProgramFolder().Path());
        app_ = std::make_unique<QuandrixApp>();
        // The program as it starts, with the scripted seams; then the windows
        // these tests watch instead of the real ones.
        InstallProgram(*app_, ProgramSeams::Test);
        app_->ShowRuntimeStartWindow = [this] { log_.append(QStringLiteral("runtime")); };
        app_->ShowLauncher = [this] { log_.append(QStringLiteral("launcher")); };
        app_->RunQuestionnaire = [this](const framework::FolderItem& folder) {
            log_.append(QStringLiteral("run ") + folder.Name());
        };
        app_->ViewData = [this](const framework::FolderItem& folder, const QString& name, bool completedOnly) {
            log_.append(QStringLiteral("view %1 %2 %3").arg(folder.Name(), name, completedOnly ? "completed" : "all"));
        };
        app_->CreateEditorWindow = [this]() -> std::unique_ptr<QuestionnaireEditor> {
            auto editor = std::make_unique<LoggingEditor>(log_);
            editors_.push_back(editor.get());
            return editor;
        };
    }

    void TearDown() override {
        app_.reset();
        editors_.clear();
        DocumentHooks::Reset();
        framework::FolderItem::SetApplicationFolderForTesting(QString());
        DocumentFolderTest::TearDown();
    }

    QuandrixApp& app() { return *app_; }

    framework::FolderItem ProgramFolder() const { return Root().Child(QStringLiteral("program")); }

    // A document folder below the root holding a new questionnaire's form.qdx.
    framework::FolderItem MakeQuestionnaire(const QString& name) const {
        qDoc doc;
        const framework::FolderItem folder = MakeDocumentFolder(name, doc.AsString().toUtf8());
        doc.Close();
        return folder;
    }

    // What happened since the last call, and forgets it.
    QStringList TakeLog() {
        QStringList out = log_;
        log_.clear();
        return out;
    }

    // Titles of the open editor windows, the frontmost first.
    QStringList EditorTitles() const {
        QStringList titles;
        for (const QuestionnaireEditor* window : app_->EditorWindows()) titles.append(window->Title());
        return titles;
    }

    std::unique_ptr<QuandrixApp> app_;
    // The editor windows made so far, in the order they were made; the
    // application owns them (and deletes each when it closes).
    std::vector<LoggingEditor*> editors_;
    QStringList log_;
};

} // namespace shelltest
