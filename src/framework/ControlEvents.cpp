/*
 * Keeps the shared nesting depth and pending exception that ChangeByCode reads. RaiseEvent sends a
 * handler's exception either into that pending slot or through Application::Guard.
 */
#include "framework/ControlEvents.h"

#include "framework/Application.h"

namespace framework {

namespace detail {

int& CodeChangeDepth() {
    static int depth = 0;
    return depth;
}

std::exception_ptr& PendingEventException() {
    static std::exception_ptr pending;
    return pending;
}

} // namespace detail

void RaiseEvent(const std::function<void()>& handler) {
    if (!handler) return;
    // A positive depth means a ChangeByCode is running and will rethrow after Qt returns.
    if (detail::CodeChangeDepth() > 0) {
        try {
            handler();
        } catch (...) {
            // Only the first exception is kept; later exceptions from the same change are dropped.
            if (!detail::PendingEventException()) detail::PendingEventException() = std::current_exception();
        }
        return;
    }
    Application::Guard([&handler] {
        handler();
        return true;
    });
}

} // namespace framework
