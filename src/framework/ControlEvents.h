#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace framework {

// Controls raise most of their events from inside Qt's signal delivery, which an
// exception must never unwind through. RaiseEvent runs a handler there: an
// exception it throws is kept and thrown again, once Qt has returned, by the
// ChangeByCode around the code that caused the event (a value set by code, so the
// caller sees the exception as if the handler had been called directly); when a
// person caused the event, it goes to the application's unhandled-exception
// handler like any exception that escapes an event.
void RaiseEvent(const std::function<void()>& handler);

namespace detail {
int& CodeChangeDepth();
std::exception_ptr& PendingEventException();
} // namespace detail

// Runs change (a Qt call that may raise control events) and then throws the first
// exception that one of those events' handlers threw, if any.
template <class F>
void ChangeByCode(F&& change) {
    ++detail::CodeChangeDepth();
    try {
        std::forward<F>(change)();
    } catch (...) {
        --detail::CodeChangeDepth();
        throw;
    }
    --detail::CodeChangeDepth();
    if (detail::PendingEventException()) {
        const std::exception_ptr pending = std::exchange(detail::PendingEventException(), nullptr);
        std::rethrow_exception(pending);
    }
}

} // namespace framework
