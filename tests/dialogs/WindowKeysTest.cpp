#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <functional>
#include <memory>

#include "ProgramWindows.h"
#include "app/Install.h"
#include "framework/PushButton.h"
#include "framework/Window.h"
#include "framework/WindowFactory.h"
#include "shell/QuandrixApp.h"
#include "support/TestSupport.h"
#include "support/WindowDriver.h"

using framework::Window;
using testsupport::WindowDriver;

namespace {

// What became of a shown window after a key or its close box: the name of the
// button pushed, or "shown", "hidden" or "gone" (deleted) when no button was.
using Outcome = QString;

struct KeysCase {
    QString className;
    Outcome onReturn;
    Outcome onEscape;
    Outcome onCloseBox;
};

// Shows a new window of className, does what act does, and tells what became of it.
// The buttons record their pushing instead of running their handlers, so the
// window's own answer to a key or to the close box shows on its own.
Outcome Try(const QString& className, const std::function<void(WindowDriver&)>& act) {
    QPointer<Window> window = dialogtest::MakeProgramWindow(className);
    if (!window) {
        ADD_FAILURE() << "no window " << className.toStdString();
        return QString();
    }
    Outcome pushed;
    for (framework::Control* control : window->Controls())
        if (auto* button = dynamic_cast<framework::PushButton*>(control))
            button->Action = [&pushed, name = button->Name()] { pushed = name; };
    window->Show();
    // The keys go to the window itself, not to a text in it that would take them.
    if (QWidget* focus = window->focusWidget()) focus->clearFocus();
    WindowDriver driver(*window);
    act(driver);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Outcome outcome = pushed;
    if (outcome.isEmpty()) outcome = !window ? "gone" : window->isVisible() ? "shown" : "hidden";
    delete window.data();
    return outcome;
}

class WindowKeys : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        app = std::make_unique<QuandrixApp>();
        InstallProgram(*app, ProgramSeams::Test);
    }
    void TearDown() override {
        app.reset();
        SeamTest::TearDown();
    }
    std::unique_ptr<QuandrixApp> app;
};

} // namespace

// Every window of the program answers Return, Escape and its close box as its
// design says: Return pushes the default button, Escape the cancel button, and the
// close box is Cancel unless the window says otherwise.
TEST_F(WindowKeys, EveryWindowAnswersReturnEscapeAndTheCloseBoxAsDesigned) {
    QList<KeysCase> cases = {
        {"dlgError", "btnOK", "shown", "hidden"},
        {"dlgConfirmation", "btnOK", "btnCancel", "btnCancel"},
        // Closed without an answer, a question of a series asks again.
        {"dlgRepeatConfirmation", "btnYes", "btnNo", "hidden"},
        {"wndSaveChanges", "btnSave", "btnCancel", "btnCancel"},
        {"wndPassword", "btnOK", "PushButton1", "PushButton1"},
        {"wndAbout", "shown", "shown", "hidden"},
        {"wndQuickTime", "shown", "shown", "hidden"},
        {"wndLauncher", "shown", "shown", "gone"},
    };
    // The settings dialogs and item editors: Save and Cancel.
    const QStringList registered = framework::WindowClasses();
    EXPECT_EQ(registered.size(), 13);
    // The picture and video editors start with Save off until a medium is named.
    for (const QString& className : registered) {
        const bool saveOff = className == QLatin1String("wndPicture") || className == QLatin1String("wndVideo");
        cases.append({className, saveOff ? "shown" : "btnOK", "btnDiscard", "btnDiscard"});
    }

    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.className.toStdString());
        EXPECT_EQ(Try(c.className, [](WindowDriver& d) { d.PressReturn(); }), c.onReturn);
        EXPECT_EQ(Try(c.className, [](WindowDriver& d) { d.PressEscape(); }), c.onEscape);
        EXPECT_EQ(Try(c.className, [](WindowDriver& d) { d.CloseBox(); }), c.onCloseBox);
    }
}
