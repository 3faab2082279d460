/*
 * Checks how the application object reports an exception that escapes an event. Each report is one
 * Error message headed "Unhandled Exception" whose text, split at carriage returns, is a report
 * line, an empty line, the exception's class and message, and then its stack frames on one line.
 * RunEvent and Application::Guard run a handler and answer false when something escapes it, and
 * true when it succeeds. The requests are read back from the test message seam rather than shown.
 * The last tests check that App() names the live QuandrixApp only while one exists, and that
 * control bindings ignore case.
 */
#include <stdexcept>

#include "document/QuestionnaireDefaults.h"
#include "framework/Application.h"
#include "framework/MessageSeam.h"
#include "framework/RuntimeException.h"
#include "framework/TestSeams.h"
#include "shell/QuandrixApp.h"
#include "support/TestSupport.h"

namespace {

class UnhandledException : public testsupport::SeamTest {
protected:
    // A fresh application object for each test; the reports below are recorded through
    // TestMessages.
    QuandrixApp app;
};

// The first section of a report, before its first carriage return; the tests reuse it for other
// exception classes, so it must not depend on the exception.
QString ReportLine() {
    return QuandrixApp::UnhandledExceptionReport(std::runtime_error("x")).section(QLatin1Char('\r'), 0, 0);
}

// One row of the stack table: the raw frames and the text the report should end with.
struct StackCase {
    const char* name;
    QString stack;     // as the exception recorded it, one frame a line
    QString expected;  // the stack text of the report
};

// Used by googletest when it prints a parameter, so a failure names the case rather than dumping
// its strings.
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class StackText : public UnhandledException, public ::testing::WithParamInterface<StackCase> {};

} // namespace

TEST_P(StackText, ShowsEveryFrameButTheLastJoinedByTwoSpaces) {
    framework::NilObjectException error(QStringLiteral("boom"));
    error.Stack = GetParam().stack;

    // Called directly, as the event would be, with the stack filled in by hand.
    EXPECT_FALSE(app.Event_UnhandledException(error));

    const QList<framework::MessageRequest>& shown = framework::TestMessages().Requests();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, framework::MessageKind::Error);
    EXPECT_EQ(shown[0].heading, "Unhandled Exception");
    // Sections 0 to 2: report line, empty line, then class and message.
    QString expected = ReportLine() + QStringLiteral("\r\rNilObjectException: boom");
    // With no frames the report ends after the class and message, with no trailing carriage
    // return.
    if (!GetParam().expected.isEmpty()) expected += QLatin1Char('\r') + GetParam().expected;
    EXPECT_EQ(shown[0].message, expected);
}

// Each case is named after its name field, so a failure reads, for example,
// StackText.ShowsEveryFrameButTheLastJoinedByTwoSpaces/TwoFrames.
INSTANTIATE_TEST_SUITE_P(Shell, StackText,
                         ::testing::Values(StackCase{"NoFrames", "", ""},
                                           StackCase{"OneFrame", "first\n", "first"},
                                           StackCase{"TwoFrames", "first\nlast\n", "first"},
                                           StackCase{"ThreeFrames", "first\nsecond\nlast\n", "first  second"},
                                           StackCase{"FourFrames", "a\nb\nc\nd", "a  b  c"}),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(UnhandledException, ReportLineNamesTheProductAddress) {
    EXPECT_TRUE(ReportLine().contains(QLatin1String(QuestionnaireDefaults::kProductWebsite)));
    EXPECT_FALSE(ReportLine().isEmpty());
}

TEST_F(UnhandledException, EveryExceptionThatEscapesAnEventIsReportedOnce) {
    struct Case {
        std::function<void()> handler;
        QString classAndMessage;
    };
    // An int carries no class or text, so it is reported as a RuntimeException with a fixed
    // message; a standard library exception keeps its std:: name.
    const QList<Case> cases = {
        {[] { throw framework::RuntimeException(QStringLiteral("broken")); }, "RuntimeException: broken"},
        {[] { throw framework::KeyNotFoundException(QStringLiteral("Width")); }, "KeyNotFoundException: Width"},
        {[] { throw std::out_of_range("index 7"); }, "std::out_of_range: index 7"},
        {[] { throw 42; }, "RuntimeException: An exception of unknown type."},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count of one proves each throw is reported exactly
        // once.
        framework::TestMessages().ClearRecorded();
        EXPECT_FALSE(app.RunEvent(c.handler));
        const QList<framework::MessageRequest>& shown = framework::TestMessages().Requests();
        ASSERT_EQ(shown.size(), 1) << c.classAndMessage.toStdString();
        EXPECT_EQ(shown[0].heading, "Unhandled Exception");
        EXPECT_EQ(shown[0].message.section(QLatin1Char('\r'), 2, 2), c.classAndMessage);
    }
}

TEST_F(UnhandledException, AnEventThatSucceedsReportsNothing) {
    bool ran = false;
    EXPECT_TRUE(app.RunEvent([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

TEST_F(UnhandledException, AFailingWindowDuringARequestIsReportedAndTheApplicationCarriesOn) {
    // Points the program's folder at a path that does not exist while this test runs; it is reset
    // to the default at the end.
    framework::FolderItem::SetApplicationFolderForTesting(QStringLiteral("/nonexistent-quandrix-program"));
    app.ShowLauncher = [] { throw framework::NilObjectException(QStringLiteral("no launcher")); };

    // ShowLauncher throws inside this request, yet the call returns normally and the test goes on.
    app.NewDocument();

    const QList<framework::MessageRequest>& shown = framework::TestMessages().Requests();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].message.section(QLatin1Char('\r'), 2, 2), "NilObjectException: no launcher");
    // The stack the exception carried starts with a frame of this program.
    EXPECT_FALSE(shown[0].message.section(QLatin1Char('\r'), 3).isEmpty());
    framework::FolderItem::SetApplicationFolderForTesting(QString());
}

// App() throws when no QuandrixApp exists, and names the one in scope while it lives.
TEST(ApplicationObject, AppIsTheOneApplicationObjectWhileItExists) {
    EXPECT_THROW(App(), framework::NilObjectException);
    {
        QuandrixApp app;
        EXPECT_EQ(&App(), &app);
    }
    EXPECT_THROW(App(), framework::NilObjectException);
}

TEST(ApplicationObject, BindingsAreStoredAndReadWithoutRegardToCase) {
    QuandrixApp app;
    // Opening loads ControlBindings; loaded is the count before this test adds a key.
    app.Event_Open();
    ASSERT_TRUE(app.ControlBindings);
    const int loaded = app.ControlBindings->Count();

    app.SetBinding(QStringLiteral("wndNone|edtText"), QStringLiteral("QuestionText"));
    EXPECT_EQ(app.GetBinding(QStringLiteral("WNDNONE|edttext")), "QuestionText");
    app.ClearBinding(QStringLiteral("wndNone|edtText"));
    EXPECT_EQ(app.GetBinding(QStringLiteral("wndNone|edtText")), "");
    EXPECT_EQ(app.ControlBindings->Count(), loaded + 1);  // the cleared entry stays, empty
}

TEST_F(UnhandledException, ExceptionsEscapingAnyEventOfTheProgramReachTheApplicationObject) {
    // Guard is given no application object; the recorded message shows the report still reaches
    // the fixture's app.
    EXPECT_FALSE(framework::Application::Guard(
        []() -> bool { throw framework::OutOfBoundsException(QStringLiteral("row 9")); }));
    const QList<framework::MessageRequest>& shown = framework::TestMessages().Requests();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].heading, "Unhandled Exception");
    EXPECT_EQ(shown[0].message.section(QLatin1Char('\r'), 2, 2), "OutOfBoundsException: row 9");
}
