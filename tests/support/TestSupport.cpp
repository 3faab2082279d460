/*
 * Sets up the scripted seams and sends their failures to GoogleTest: once for the whole program
 * (SeamEnvironment) and again around each test of the SeamTest fixture, which also fails a test
 * that leaves scripted answers unused. The seams have a single failure handler, set through
 * framework::SetTestFailureHandler, and whoever sets it last wins. FailureCapture takes that
 * handler over for its lifetime and then puts the GoogleTest route back.
 */
#include "support/TestSupport.h"

#include "framework/ChooserSeam.h"
#include "framework/MessageSeam.h"
#include "framework/ModalSeam.h"
#include "framework/TestFailure.h"
#include "framework/TestSeams.h"

namespace testsupport {

void ReportSeamFailuresToGoogleTest() {
    // ADD_FAILURE is non-fatal, so a test goes on after a seam reports a failure and can report
    // more.
    framework::SetTestFailureHandler([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
}

void SeamEnvironment::SetUp() {
    framework::InstallTestSeams();
    ReportSeamFailuresToGoogleTest();
}

// After the last test, seam failures have no handler left to reach GoogleTest through.
void SeamEnvironment::TearDown() { framework::SetTestFailureHandler(nullptr); }

void SeamTest::SetUp() {
    framework::InstallTestSeams();
    ReportSeamFailuresToGoogleTest();
}

// Each check looks only at a seam of the scripted type; any other seam installed there counts as
// having nothing left over.
void SeamTest::TearDown() {
    // A test may have installed other seams of its own; only the scripted ones have queues.
    if (auto* messages = dynamic_cast<framework::ScriptedMessages*>(&framework::MessageSeam::Get());
        messages != nullptr && !messages->QueuedAnswers().isEmpty())
        ADD_FAILURE() << "Queued message answers left unused: "
                      << messages->QueuedAnswers().join(QStringLiteral(", ")).toStdString();
    if (auto* modal = dynamic_cast<framework::ScriptedModal*>(&framework::ModalSeam::Get());
        modal != nullptr && !modal->PendingScripts().isEmpty())
        ADD_FAILURE() << "Modal scripts left unused: " << modal->PendingScripts().join(QStringLiteral(", ")).toStdString();
    if (auto* chooser = dynamic_cast<framework::ScriptedChooser*>(&framework::ChooserSeam::Get());
        chooser != nullptr && !chooser->QueuedAnswers().isEmpty())
        ADD_FAILURE() << "Queued chooser answers left unused: "
                      << chooser->QueuedAnswers().join(QStringLiteral(", ")).toStdString();
    // Tests without this fixture that run next find fresh seams as well.
    framework::InstallTestSeams();
    // The handler is set again after InstallTestSeams, the same order as in SetUp.
    ReportSeamFailuresToGoogleTest();
}

FailureCapture::FailureCapture() {
    // The handler captures this, so it must be replaced before the object goes; the destructor
    // does that.
    framework::SetTestFailureHandler([this](const QString& message) { failures_.append(message); });
}

// Puts back the GoogleTest route, whatever handler was set before the capture began.
FailureCapture::~FailureCapture() { ReportSeamFailuresToGoogleTest(); }

} // namespace testsupport
