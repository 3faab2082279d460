#include "app/Install.h"

#include <QGuiApplication>
#include <functional>
#include <utility>

#include "document/DocumentHooks.h"
#include "editor/wndDataView.h"
#include "editor/wndOverview.h"
#include "framework/Application.h"
#include "framework/MediaSeam.h"
#include "framework/TextFile.h"
#include "item_editors/ItemEditors.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndRuntime.h"
#include "settings_dialogs/SettingsDialogs.h"
#include "settings_dialogs/wndPrefs.h"
#include "shell/DesignedMessages.h"
#include "shell/QDXFileTypes.h"
#include "shell/QuandrixApp.h"
#include "shell/SettingsDialogRunner.h"
#include "shell/ShellWindows.h"

void InstallProgram(QuandrixApp& app, ProgramSeams seams) {
    // The program alone decides when it ends: when asked to quit, and when one
    // of its windows closes and none is left on screen
    // (QuandrixApp::QuitWhenNoWindowShown). Qt's own quit when the last window
    // closes stays off, so that no dialog can end it: a chooser or a message
    // with no window to belong to (none is active once a window has closed)
    // would count for Qt as the program's last window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A data file that reaches a file-size limit fails to be written, and the
    // run says so, instead of the program being ended by the limit's signal.
    framework::TreatFileSizeLimitAsWriteFailure();
    if (seams == ProgramSeams::Real) InstallDesignedMessageDialogs();
    RegisterSettingsDialogs();
    RegisterItemEditors();
    InstallSettingsDialogRunner();
    DocumentHooks::SetPasswordCheck(&QuandrixApp::CheckPassword);
    DocumentHooks::SetQuestionnaireSettingsDialog(&wndPrefs::EditQuestionnaireSettings);
    DocumentHooks::SetNewQuestionnaireSettings(&wndPrefs::NewQuestionnaireSettings);
    QDXFileTypes::Initialize();
    InstallShellWindows(app);
    app.RunQuestionnaire = [](const framework::FolderItem& folder) { QuestionnaireUtils::RunQuestionnaire(folder); };
    // Every request to view data opens a viewer of its own, which deletes itself
    // when it is closed; one whose loading fails stays open.
    RuntimeHooks::SetDataViewer([](const framework::FolderItem& folder, bool completedOnly) {
        (new wndDataView())->Open(folder, completedOnly);
    });
    app.ViewData = [](const framework::FolderItem& folder, const QString& name, bool completedOnly) {
        QuestionnaireUtils::ViewData(folder, name, completedOnly);
    };
    app.CreateEditorWindow = []() -> std::unique_ptr<QuestionnaireEditor> { return std::make_unique<wndOverview>(); };
    // A questionnaire beside the program: its full-screen start window.
    app.ShowRuntimeStartWindow = [] { wndRuntime::ShowRuntime(); };
    RuntimeHooks::SetBindingStore([&app](const QString& key) { return app.GetBinding(key); },
                                  [&app](const QString& key, const QString& value) { app.SetBinding(key, value); });
    if (seams == ProgramSeams::Real) InstallMultimediaCheck(app);
}

void InstallMultimediaCheck(QuandrixApp& app) {
    // The check starts once the first window is on screen, so that neither its
    // child process nor the media engine competes with that window; it runs in
    // the child beside the program, and the notice, when needed, follows.
    app.CheckMultimedia = [](std::function<void(bool)> answer) {
        framework::Application::AfterFirstWindowShown([answer = std::move(answer)]() mutable {
            framework::MediaSeam::Get().CheckMultimediaUsable(std::move(answer));
        });
    };
}
