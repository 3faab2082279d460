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

    // ---- the way out
    // Asked before the program ends, whatever ends it: the loop's quit event (sent
    // by QCoreApplication::quit and the desktop, posted when the last window
    // closes), the session manager's request to save before a logout, and the
    // event loop ending by any other route (see Exec). It asks whatever must be
    // asked and answers whether the program may end; false keeps it running. The
    // handler may end the loop itself (SystemSeam::Quit) and must then answer true
    // when asked again. Works with any QApplication; an empty handler lets every
    // way out through.
    using QuitHandler = std::function<bool()>;
    static void SetQuitHandler(QuitHandler handler);
    // Asks the installed handler; true when there is none.
    static bool AskToQuit();
    // The program's way out, as File > Quit takes it: asks the handler and, when
    // it agrees, ends the program (SystemSeam::Quit). True when the program ends.
    static bool RequestQuit();
    // Runs the event loop until it ends with the quit handler's consent: a loop
    // that ended by a route that asked no one (QCoreApplication::exit) asks the
    // handler, and runs on when it answers false. Returns the loop's exit code.
    static int Exec();

    // True while any top-level window of the program is on screen.
    static bool AnyWindowShown();

    // Runs run from the event loop once a window of the program has first been
    // put on screen (exposed, and so painted), so that work the first window does
    // not need does not hold it up; at once from the event loop when a window is
    // on screen already, and at the latest longestWaitMs after the call when none
    // comes. An exception that escapes run goes to the handler. Nothing runs when
    // the application object ends first; without one, run runs at once.
    static constexpr int kFirstWindowWaitMs = 2000;
    static void AfterFirstWindowShown(std::function<void()> run, int longestWaitMs = kFirstWindowWaitMs);
};

} // namespace framework
