#pragma once

// Every window class of the program, each made as the program makes it: those
// registered by class name (the settings dialogs and the item editors) and the
// others, which their own code makes (message dialogs, launcher, editor, data
// viewer, run windows).

#include <QString>
#include <QStringList>

#include "editor/wndDataView.h"
#include "editor/wndOverview.h"
#include "framework/Window.h"
#include "framework/WindowFactory.h"
#include "runtime/wndDebug.h"
#include "runtime/wndQuestionnaire.h"
#include "runtime/wndRuntime.h"
#include "shell/MessageDialog.h"
#include "shell/wndAbout.h"
#include "shell/wndLauncher.h"
#include "shell/wndPassword.h"
#include "shell/wndQuickTime.h"

namespace dialogtest {

// The classes made by their own code; a test run window and a participant's
// run window count as two.
inline const QStringList& UnregisteredWindowClasses() {
    static const QStringList classes = {
        "dlgError",  "dlgConfirmation", "dlgRepeatConfirmation", "wndSaveChanges", "wndPassword",
        "wndAbout",  "wndQuickTime",    "wndLauncher",           "wndOverview",    "wndDataView",
        "wndQuestionnaire", "wndQuestionnaire (test)", "wndRuntime", "wndDebug",
    };
    return classes;
}

// The registered classes first, then the others.
inline QStringList ProgramWindowClasses() { return framework::WindowClasses() + UnregisteredWindowClasses(); }

// A new window of className (one of ProgramWindowClasses), hidden unless the
// program shows it on making it (the live-data monitor). The launcher, start
// window and monitor are the program's only ones: delete them before making
// another.
inline framework::Window* MakeProgramWindow(const QString& className) {
    if (className == "dlgError") return new MessageDialog(dlgError::Design());
    if (className == "dlgConfirmation") return new MessageDialog(dlgConfirmation::Design());
    if (className == "dlgRepeatConfirmation") return new MessageDialog(dlgRepeatConfirmation::Design());
    if (className == "wndSaveChanges") return new MessageDialog(wndSaveChanges::Design());
    if (className == "wndPassword") return new wndPassword();
    if (className == "wndAbout") return new wndAbout();
    if (className == "wndQuickTime") return new wndQuickTime();
    if (className == "wndLauncher") return wndLauncher::Instance();
    if (className == "wndOverview") return new wndOverview();
    if (className == "wndDataView") return new wndDataView();
    if (className == "wndQuestionnaire") return new wndQuestionnaire(false);
    if (className == "wndQuestionnaire (test)") return new wndQuestionnaire(true);
    if (className == "wndRuntime") return wndRuntime::Instance();
    if (className == "wndDebug") return wndDebug::Instance();
    return framework::NewWindow(className).release();
}

} // namespace dialogtest
