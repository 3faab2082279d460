// The application's password prompt for protected sections.

#include <QApplication>

#include "framework/Strings.h"
#include "framework/WindowUtils.h"
#include "shell/QuandrixApp.h"
#include "shell/wndPassword.h"

// Passwords are compared without regard to case: questionnaires already handed
// out rely on it. The window is closed on every way out (it lives on the stack).
bool QuandrixApp::CheckPassword(const QString& message, const QString& password, qint32 tries) {
    if (tries <= 0) return false;
    wndPassword window(QApplication::activeWindow());
    window.txtMessage->SetText(message);
    bool result = false;
    qint32 wrong = 0;
    while (!result && wrong < tries) {
        window.ShowModal();
        if (window.Cancelled) return false;
        result = framework::EqualsNoCase(window.Entry(), password);
        window.ClearEntry();
        if (!result) {
            WindowUtils::NoteMsg(QStringLiteral("Incorrect Password"),
                                 QStringLiteral("Sorry, that was not the correct password."));
            ++wrong;
        }
    }
    return result;
}
