/*
 * Checks the shell's application commands through the ShellTest fixture. For the folder commands
 * (open, run, view data), each case first queues one answer in the test chooser, then calls the
 * command through a pointer to a QuandrixApp member. It then compares the exact action log and the
 * messages shown, which TakeLog and TakeMessages hand back and clear. The remaining commands are
 * checked by their log entries and by the ShowURL calls recorded in TestSystem. Help that cannot
 * be shown produces a message. The build moment must read the same on every call.
 */
#include <QUrl>

#include "document/QuestionnaireDefaults.h"
#include "framework/ChooserSeam.h"
#include "framework/SystemSeam.h"
#include "framework/TestSeams.h"
#include "shell/ShellFixture.h"

using framework::FolderItem;
using shelltest::ShellTest;

namespace {

// Chosen sets what the chooser answers when the command asks for a folder: a cancelled folder
// selection, the questionnaire folder made by MakeQuestionnaire, or an empty folder that holds no
// form.
enum class Chosen { Cancel, Questionnaire, PlainFolder };

// One row of the parameterised table. command is called on app(), and log and messages are the
// whole expected lists, not subsets, because the test compares them with EXPECT_EQ.
struct CommandCase {
    const char* name;
    bool (QuandrixApp::*command)();
    Chosen chosen;
    QStringList log;
    QStringList messages;
};

// gtest uses this overload to print a failing case by its name instead of dumping the struct's
// bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class FolderCommands : public ShellTest, public ::testing::WithParamInterface<CommandCase> {};

// Each expected message is a heading and its text joined by " | ", the same form as every entry
// this file expects from TakeMessages.
const QString kNoFormOpen =
    QStringLiteral("Error | App DoOpenDocument: selected folder does not contain a Quandrix form.qdx file.");
const QString kNoFormRun =
    QStringLiteral("Error | App DoRunDocument: selected folder does not contain a Quandrix form.qdx file.");

} // namespace

TEST_P(FolderCommands, AskForAFolderAndRouteIt) {
    const CommandCase& c = GetParam();
    const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc"));
    const FolderItem plain = Root().Child(QStringLiteral("Plain"));
    // The plain folder is created empty. The last check in the test confirms that no command
    // writes anything into it, including view data, which does open it.
    ASSERT_TRUE(plain.CreateAsFolder());
    switch (c.chosen) {
    case Chosen::Cancel: framework::TestChooser().QueueCancel(framework::ChooserKind::SelectFolder); break;
    case Chosen::Questionnaire: framework::TestChooser().QueueSelectedFolder(doc); break;
    case Chosen::PlainFolder: framework::TestChooser().QueueSelectedFolder(plain); break;
    }

    // Every row expects false, whether the command was cancelled, did its work or reported a
    // missing form.
    EXPECT_FALSE((app().*c.command)());

    EXPECT_EQ(TakeLog(), c.log);
    EXPECT_EQ(TakeMessages(), c.messages);
    // Even when the plain folder is the one chosen, it is still empty afterwards.
    EXPECT_TRUE(Names(plain).isEmpty());
}

// The last argument names each instance after CommandCase::name. For example, the first row runs
// as Shell/FolderCommands.AskForAFolderAndRouteIt/OpenCancelled.
INSTANTIATE_TEST_SUITE_P(
    Shell, FolderCommands,
    ::testing::Values(
        CommandCase{"OpenCancelled", &QuandrixApp::FileOpen, Chosen::Cancel, {}, {}},
        CommandCase{"OpenQuestionnaire", &QuandrixApp::FileOpen, Chosen::Questionnaire, {"load Doc", "show Doc"}, {}},
        CommandCase{"OpenFolderWithoutForm", &QuandrixApp::FileOpen, Chosen::PlainFolder, {}, {kNoFormOpen}},
        CommandCase{"RunCancelled", &QuandrixApp::FileRun, Chosen::Cancel, {}, {}},
        CommandCase{"RunQuestionnaireWithoutAnEditor", &QuandrixApp::FileRun, Chosen::Questionnaire, {"run Doc"}, {}},
        CommandCase{"RunFolderWithoutForm", &QuandrixApp::FileRun, Chosen::PlainFolder, {}, {kNoFormRun}},
        CommandCase{"ViewDataCancelled", &QuandrixApp::FileViewData, Chosen::Cancel, {}, {}},
        CommandCase{"ViewDataOfRealRuns", &QuandrixApp::FileViewData, Chosen::Questionnaire, {"view Doc Data all"}, {}},
        CommandCase{"ViewDataDoesNotAskForAForm", &QuandrixApp::FileViewData, Chosen::PlainFolder,
                    {"view Plain Data all"}, {}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// Opening the same questionnaire twice loads it once. The second open only logs another "show
// Doc", and exactly one editor, titled "Doc", exists afterwards.
TEST_F(ShellTest, OpenQuestionnaireRaisesTheEditorAlreadyOpenOnTheChosenFolder) {
    const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc"));
    framework::TestChooser().QueueSelectedFolder(doc);
    framework::TestChooser().QueueSelectedFolder(doc);
    app().FileOpen();
    app().FileOpen();
    EXPECT_EQ(TakeLog(), (QStringList{"load Doc", "show Doc", "show Doc"}));
    EXPECT_EQ(EditorTitles(), QStringList{"Doc"});
}

TEST_F(ShellTest, TheOtherApplicationCommandsAnswerFalse) {
    EXPECT_FALSE(app().FileNew());
    EXPECT_FALSE(app().WindowLauncher());
    EXPECT_FALSE(app().HelpOnline());
    EXPECT_FALSE(app().HelpWebsite());

    EXPECT_EQ(TakeLog(), (QStringList{"launcher", "launcher"}));
    EXPECT_EQ(framework::TestSystem().Calls(),
              (QStringList{"ShowURL " + QUrl::fromLocalFile(QuandrixApp::HelpPage().Path()).toString(),
                           "ShowURL " + QLatin1String(QuestionnaireDefaults::kProductWebsite)}));
    EXPECT_EQ(QuandrixApp::HelpPage().Name(), "index.html");
    EXPECT_EQ(QuandrixApp::HelpPage().Parent().Name(), "help");
}

// Help that cannot be shown is told, not dropped: no browser could be started,
// or the help page is not where the program keeps it.
TEST_F(ShellTest, HelpThatCannotBeShownIsTold) {
    const QString page = QuandrixApp::HelpPage().Path();
    // Once ShowURL reports failure, both commands still make their call, as Calls shows, and then
    // each shows a message that gives the page's file path or the site's address.
    framework::TestSystem().SetShowURLSucceeds(false);
    EXPECT_FALSE(app().HelpOnline());
    EXPECT_FALSE(app().HelpWebsite());
    EXPECT_EQ(framework::TestSystem().Calls(),
              (QStringList{"ShowURL " + QUrl::fromLocalFile(page).toString(),
                           "ShowURL " + QLatin1String(QuestionnaireDefaults::kProductWebsite)}));
    EXPECT_EQ(TakeMessages(),
              (QStringList{"Online Help | The help page could not be shown: no web browser could be started to open "
                           "it. The page is the file " + page + ".",
                           "Quandrix Website | The web site could not be shown: no web browser could be started. Its "
                           "address is " + QLatin1String(QuestionnaireDefaults::kProductWebsite) + "."}));

    // A program without its help page says so, and starts no browser.
    framework::TestSystem().SetShowURLSucceeds(true);
    // Calls is cleared so that the emptiness check below sees only what the next HelpOnline does.
    framework::TestSystem().ClearCalls();
    // After a Resources folder exists in the program folder, HelpOnline finds no help file. It
    // makes no ShowURL call and names, in its message, the path HelpPage gives at that moment.
    ASSERT_TRUE(ProgramFolder().Child(QStringLiteral("Resources")).CreateAsFolder());
    EXPECT_FALSE(app().HelpOnline());
    EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());
    EXPECT_EQ(TakeMessages(), QStringList{"Online Help | The help page could not be shown: the file " +
                                          QuandrixApp::HelpPage().Path() + " is missing."});
}

// The build date is the date of the commit built: within the project's years,
// never in the future, and the same moment at every call.
TEST_F(ShellTest, BuildDateIsTheSameMomentOfThisProjectEveryTime) {
    // The same value must come from two calls to BuildDate and from the static BuildMoment. It
    // must also not be later than the current UTC time.
    const QDateTime built = app().BuildDate();
    ASSERT_TRUE(built.isValid());
    EXPECT_EQ(built, app().BuildDate());
    EXPECT_EQ(built, QuandrixApp::BuildMoment());
    EXPECT_GE(built.date().year(), 2026);
    EXPECT_LE(built, QDateTime::currentDateTimeUtc());
}
