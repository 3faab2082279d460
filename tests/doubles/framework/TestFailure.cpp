#include "framework/TestFailure.h"

#include <QtDebug>

namespace framework {

namespace {
std::function<void(const QString&)>& Handler() {
    static std::function<void(const QString&)> handler;
    return handler;
}
} // namespace

void SetTestFailureHandler(std::function<void(const QString&)> handler) { Handler() = std::move(handler); }

void ReportTestFailure(const QString& message) {
    // A copy, so that a handler may replace itself while it runs.
    const auto handler = Handler();
    if (handler)
        handler(message);
    else
        qWarning().noquote() << "Test failure:" << message;
}

} // namespace framework
