#pragma once

#include <type_traits>
#include <utility>

#include "framework/Report.h"

// What the entry points (a command, an event handler, a dialog's button) do with
// the outcome of the operations they call: they show it through the program's
// message functions. Below them code shows nothing: it fills a framework::Report,
// throws, and takes the answers to its questions from a framework::Answerer.
namespace WindowUtils {

// Shows the notices of report in order, each as ErrorMsg or NoteMsg, and empties it.
void ShowReport(framework::Report& report);

// Runs body at an entry point. A body that takes a framework::Report is given
// one for the operations it calls, shown when it ends. An exception that
// leaves it is shown after what the report held, as failure says (ErrorMsg
// "Exception" with the operation's name), and goes no further. True when body
// ran to its end.
template <class Body>
bool Reporting(const framework::Failure& failure, Body&& body) {
    framework::Report report;
    bool done;
    if constexpr (std::is_invocable_v<Body&, framework::Report&>)
        done = report.Catching(failure, [&] { body(report); });
    else
        done = report.Catching(failure, std::forward<Body>(body));
    ShowReport(report);
    return done;
}

// The same for a body that gives a value: its value, or fallback when an
// exception left it.
template <class T, class Body>
T Reporting(const framework::Failure& failure, T fallback, Body&& body) {
    T result = std::move(fallback);
    Reporting(failure, [&] { result = body(); });
    return result;
}

// Answer an operation's questions by asking the person: with ConfirmMsg each,
// or as one series of RepeatConfirmMsg (a series begins with each answerer made,
// so that an earlier "Yes to All" counts for none of its questions). What report
// holds is shown before each question, so that messages and questions come in
// the order the operation met them.
framework::Answerer Confirming(framework::Report& report);
framework::Answerer RepeatConfirming(framework::Report& report);

} // namespace WindowUtils
