#pragma once

#include "framework/Report.h"
#include "framework/Reporting.h"

namespace testsupport {

// The report an entry point gives an operation, shown (WindowUtils::ShowReport)
// when the statement that made it ends, as the entry point shows it once the
// operation returns: MediaUtils::LoadImage(doc, name, ShownReport()). Its
// answerers ask as the windows do, and show what the report holds first.
class ShownReport {
public:
    ShownReport() = default;
    ~ShownReport() { WindowUtils::ShowReport(report_); }
    ShownReport(const ShownReport&) = delete;
    ShownReport& operator=(const ShownReport&) = delete;

    operator framework::Report&() { return report_; }  // NOLINT: given where a report is asked for
    framework::Answerer Confirming() { return WindowUtils::Confirming(report_); }
    framework::Answerer RepeatConfirming() { return WindowUtils::RepeatConfirming(report_); }

private:
    framework::Report report_;
};

}  // namespace testsupport
