#include "framework/Application.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtDebug>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#include <QWidget>
#endif
#include <algorithm>

#include "framework/RuntimeException.h"
#include "framework/SystemSeam.h"

namespace framework {

namespace {

Application::UnhandledExceptionHandler& Handler() {
    static Application::UnhandledExceptionHandler handler;
    return handler;
}

void Report(const std::exception& error) {
    // A handler that fails itself must not end the program either.
    try {
        if (Handler()) {
            Handler()(error);
            return;
        }
    } catch (...) {
    }
    qWarning("Unhandled exception: %s", error.what());
}

// Runs deliver and returns its answer; an exception that escapes it is
// reported and the answer is false. Inline, so that an event delivered through
// it costs no more than the call.
template <class Deliver>
bool Guarded(Deliver&& deliver) {
    try {
        return deliver();
    } catch (const std::exception& error) {
        Report(error);
    } catch (...) {
        Report(RuntimeException(QStringLiteral("An exception of unknown type.")));
    }
    return false;
}

Application::QuitHandler& Quitter() {
    static Application::QuitHandler handler;
    return handler;
}

// Holds back the application's quit event until the quit handler agrees. An
// event filter on the application object, so that it serves a plain
// QApplication as well (the tests run on one).
class QuitFilter : public QObject {
public:
    explicit QuitFilter(QCoreApplication* app) : QObject(app) {
        app->installEventFilter(this);
#if QT_CONFIG(sessionmanager)
        // A logout: the author is asked as for any quit when the session manager
        // lets the program ask; a "Cancel" cancels the logout.
        if (auto* gui = qobject_cast<QGuiApplication*>(app))
            connect(gui, &QGuiApplication::commitDataRequest, this, [](QSessionManager& manager) {
                if (manager.allowsInteraction() && !Application::AskToQuit()) manager.cancel();
            });
#endif
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !Application::AskToQuit()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs its work once: from the event loop after the first exposure of a window
// has been handled, or when the longest wait is over. Belongs to the application
// object, so that it ends with it.
class AfterFirstWindow : public QObject {
public:
    AfterFirstWindow(QCoreApplication* app, std::function<void()> run, int longestWaitMs)
        : QObject(app), run_(std::move(run)) {
        QTimer::singleShot(std::max(0, longestWaitMs), this, [this] { Run(); });
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        if (std::any_of(windows.cbegin(), windows.cend(), [](const QWindow* window) { return window->isExposed(); }))
            RunSoon();
        else
            app->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the window paints what it shows while it handles this event.
            RunSoon();
        }
        return false;
    }

private:
    void RunSoon() { QMetaObject::invokeMethod(this, [this] { Run(); }, Qt::QueuedConnection); }

    void Run() {
        if (!run_) return;
        const std::function<void()> run = std::move(run_);
        run_ = nullptr;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
        Application::Guard([&run] {
            run();
            return true;
        });
    }

    std::function<void()> run_;
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

// Every event of the program comes through here: without a function object
// made for each.
bool Application::notify(QObject* receiver, QEvent* event) {
    return Guarded([&] { return QApplication::notify(receiver, event); });
}

void Application::SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) { Handler() = std::move(handler); }

bool Application::Guard(const std::function<bool()>& deliver) { return Guarded(deliver); }

void Application::SetQuitHandler(QuitHandler handler) {
    static QPointer<QuitFilter> filter;
    Quitter() = std::move(handler);
    if (Quitter() && !filter && QCoreApplication::instance() != nullptr)
        filter = new QuitFilter(QCoreApplication::instance());
}

bool Application::AskToQuit() {
    if (!Quitter()) return true;
    // A copy: the handler may replace itself.
    const QuitHandler handler = Quitter();
    bool mayQuit = true;
    // An exception while asking keeps the program: nothing is closed unasked.
    Guard([&] {
        mayQuit = false;
        mayQuit = handler();
        return true;
    });
    return mayQuit;
}

bool Application::RequestQuit() {
    if (!AskToQuit()) return false;
    SystemSeam::Get().Quit();
    return true;
}

int Application::Exec() {
    for (;;) {
        const int code = QApplication::exec();
        if (AskToQuit()) return code;
    }
}

bool Application::AnyWindowShown() {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) return true;
    return false;
}

void Application::AfterFirstWindowShown(std::function<void()> run, int longestWaitMs) {
    if (!run) return;
    if (QCoreApplication::instance() == nullptr) {
        Guard([&run] {
            run();
            return true;
        });
        return;
    }
    new AfterFirstWindow(QCoreApplication::instance(), std::move(run), longestWaitMs);
}

} // namespace framework
