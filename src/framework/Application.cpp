#include "framework/Application.h"

#include <QtDebug>

#include "framework/RuntimeException.h"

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

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    return Guard([&] { return QApplication::notify(receiver, event); });
}

void Application::SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) { Handler() = std::move(handler); }

bool Application::Guard(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const std::exception& error) {
        Report(error);
    } catch (...) {
        Report(RuntimeException(QStringLiteral("An exception of unknown type.")));
    }
    return false;
}

} // namespace framework
