#pragma once

#include <QString>
#include <functional>

namespace framework {

// Where the test implementations of the seams report misuse: an unanswered question,
// a modal window without a script. The test program routes these into its test
// framework; without a handler they go to qWarning. An empty handler restores that.
void SetTestFailureHandler(std::function<void(const QString&)> handler);
void ReportTestFailure(const QString& message);

} // namespace framework
