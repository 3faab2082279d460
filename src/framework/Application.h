#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace framework {

// The program's QApplication. An exception that escapes the handling of any event
// (of a window, a control, a timer) is handed to the installed handler, which
// reports it, instead of unwinding into the event loop.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    using UnhandledExceptionHandler = std::function<void(const std::exception&)>;
    // The application object installs its report here; an empty handler only logs.
    static void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);

    // Runs deliver and returns its answer; an exception that escapes it goes to
    // the handler and the answer is false.
    static bool Guard(const std::function<bool()>& deliver);
};

} // namespace framework
