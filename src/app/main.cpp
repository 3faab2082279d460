#include <QIcon>
#include <QWidget>

#include "document/DocumentHooks.h"
#include "framework/Application.h"
#include "framework/FolderItem.h"
#include "framework/MediaSeam.h"
#include "item_editors/ItemEditors.h"
#include "settings_dialogs/SettingsDialogs.h"
#include "shell/DesignedMessages.h"
#include "shell/QDXFileTypes.h"
#include "shell/Pictures.h"
#include "shell/QuandrixApp.h"
#include "shell/SettingsDialogRunner.h"
#include "shell/ShellWindows.h"

namespace {

bool AnyWindowShown() {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Started again as the check of the media engine: answer and end.
    framework::RunMultimediaProbeIfAsked(argc, argv);
    framework::SelectMediaBackend();
    framework::Application qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quandrix"));
    QApplication::setWindowIcon(QIcon(v3_icon_128x128()));

    InstallDesignedMessageDialogs();
    RegisterSettingsDialogs();
    RegisterItemEditors();
    InstallSettingsDialogRunner();
    DocumentHooks::SetPasswordCheck(&QuandrixApp::CheckPassword);
    QDXFileTypes::Initialize();
    QuandrixApp app;
    InstallShellWindows(app);
    app.MultimediaUsable = [] { return framework::MediaSeam::Get().MultimediaUsable(); };

    app.Open();
    // Each argument is a document to open (how the desktop hands one over);
    // without any the program starts as for a new document.
    const QStringList documents = QApplication::arguments().mid(1);
    if (documents.isEmpty()) {
        app.NewDocument();
    } else {
        for (const QString& path : documents) app.OpenDocument(framework::FolderItem(path));
    }

    // Nothing to wait for when no window came up; but an editor open without a
    // window of its own must stay reachable (and be asked before the end).
    if (!AnyWindowShown()) {
        if (app.EditorWindows().isEmpty()) return 0;
        app.WindowLauncher();
    }
    // However the loop ends, the editors are asked about their changes first.
    return framework::Application::Exec();
}
