/*
 * Parameterised and plain tests drive QuandrixApp's New and Open requests through the ShellTest
 * fixture. Each compares the fixture's log, the open editor titles and any message requests with
 * what the case expects. A New request goes to the runtime start window when a form.qdx file lies
 * in the program folder. Otherwise the first New shows the launcher and later ones make untitled
 * editors. Open either loads a questionnaire folder, raises an editor already showing it, or
 * reports why nothing was opened. Each test starts from a fresh application made in the fixture's
 * SetUp, so its first New is the first that application sees.
 */
#include <QFile>
#include <functional>
#include <memory>

#include "framework/MessageSeam.h"
#include "framework/TestSeams.h"
#include "shell/ShellFixture.h"

using framework::FolderItem;
using shelltest::ShellTest;

namespace {

// Set up beside the program before any request: nothing, a form.qdx file, or a folder of that
// name, which the cases show is not taken as stand-alone mode.
enum class BesideProgram { Nothing, FormFile, FormFolder };

// One routing scenario: its requests are replayed in order and the log must equal log exactly;
// name also becomes the generated test's name through the lambda closing INSTANTIATE_TEST_SUITE_P.
struct NewCase {
    const char* name;
    BesideProgram beside;
    // "N" a New request, "O" opening the questionnaire "Doc"
    const char* requests;
    // Expected log entries in order; untitled editor titles are spelled with kNew1 and kNew2
    // below.
    QStringList log;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const NewCase& c, std::ostream* os) { *os << c.name; }

class NewDocumentRouting : public ShellTest, public ::testing::WithParamInterface<NewCase> {};

} // namespace

TEST_P(NewDocumentRouting, GoesWhereTheStartAndEarlierRequestsSay) {
    const NewCase& c = GetParam();
    const FolderItem form = ProgramFolder().Child(QStringLiteral("form.qdx"));
    // Only the file's presence matters to routing here; the last test shows an empty form.qdx is
    // already enough for FoundLocalForm.
    if (c.beside == BesideProgram::FormFile) WriteBytes(form, QByteArray("FORM=encoding\007utf8\n"));
    if (c.beside == BesideProgram::FormFolder) {
        ASSERT_TRUE(form.CreateAsFolder());
    }
    const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc"));

    // Each 'N' is a New and any other character opens Doc; for "ONN" that gives load Doc, show
    // Doc, launcher, then new and show of the first untitled editor.
    for (const char request : std::string(c.requests)) {
        if (request == 'N') {
            app().NewDocument();
        } else {
            app().OpenDocument(doc);
        }
    }

    EXPECT_EQ(TakeLog(), c.log);
    // New stays enabled exactly when the case showed the launcher, so in the stand-alone cases,
    // whose logs hold only runtime, it must be disabled.
    EXPECT_EQ(app().NewDocumentEnabled(), c.log.contains(QStringLiteral("launcher")));
    // None of these routes may ask for a message box.
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

// Titles of the first and second untitled editors; only the second carries a number.
static const QString kNew1 = QStringLiteral("Untitled Questionnaire");
static const QString kNew2 = QStringLiteral("Untitled Questionnaire 2");

INSTANTIATE_TEST_SUITE_P(
    Shell, NewDocumentRouting,
    ::testing::Values(
        NewCase{"StandAloneEveryNewShowsTheRuntimeStartWindow", BesideProgram::FormFile, "NNN",
                {"runtime", "runtime", "runtime"}},
        NewCase{"FormFolderBesideTheProgramIsNoStandAloneMode", BesideProgram::FormFolder, "NN",
                {"launcher", "new " + kNew1, "show " + kNew1}},
        NewCase{"FirstNewShowsTheLauncherLaterOnesOpenUntitledEditors", BesideProgram::Nothing, "NNN",
                {"launcher", "new " + kNew1, "show " + kNew1, "new " + kNew2, "show " + kNew2}},
        NewCase{"OpeningFirstStillLeavesTheLauncherToTheFirstNew", BesideProgram::Nothing, "ONN",
                {"load Doc", "show Doc", "launcher", "new " + kNew1, "show " + kNew1}},
        NewCase{"StandAloneModeStillOpensDocumentsFromTheDesktop", BesideProgram::FormFile, "ON",
                {"load Doc", "show Doc", "runtime"}}),
    [](const ::testing::TestParamInfo<NewCase>& info) { return std::string(info.param.name); });

// ---- opening a questionnaire that is already open ----------------------------------

namespace {

// One way of naming the already open Doc a second time; name also names the generated test.
struct ReopenCase {
    const char* name;
    // What is opened the second time, given the document folder.
    std::function<FolderItem(const FolderItem& folder, const FolderItem& root)> item;
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const ReopenCase& c, std::ostream* os) { *os << c.name; }

class ReopenRouting : public ShellTest, public ::testing::WithParamInterface<ReopenCase> {};

} // namespace

TEST_P(ReopenRouting, RaisesTheOpenEditorInsteadOfOpeningAnother) {
    // Doc gets an extra notes.txt so AnyFileInIt has a file to open; Doc is opened before Other,
    // which leaves Other frontmost.
    const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc"));
    const FolderItem other = MakeQuestionnaire(QStringLiteral("Other"));
    WriteBytes(doc.Child(QStringLiteral("notes.txt")), "notes");
    app().OpenDocument(doc);
    app().OpenDocument(other);
    ASSERT_EQ(EditorTitles(), (QStringList{"Other", "Doc"}));
    // Drops the load and show entries of the two first opens so only the reopen's entries are
    // compared.
    TakeLog();

    // Root() is handed in for the link cases, which make their links in the root folder.
    app().OpenDocument(GetParam().item(doc, Root()));

    // A single show with no load: the existing Doc editor is raised instead of a second one being
    // made, and the order flips to Doc, Other.
    EXPECT_EQ(TakeLog(), QStringList{"show Doc"});
    EXPECT_EQ(EditorTitles(), (QStringList{"Doc", "Other"}));
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ReopenRouting,
    ::testing::Values(
        ReopenCase{"TheFolderItself", [](const FolderItem& f, const FolderItem&) { return f; }},
        ReopenCase{"ItsFormFile", [](const FolderItem& f, const FolderItem&) { return f.Child("form.qdx"); }},
        ReopenCase{"AnyFileInIt", [](const FolderItem& f, const FolderItem&) { return f.Child("notes.txt"); }},
        ReopenCase{"ThroughALinkToTheFolder",
                   [](const FolderItem& f, const FolderItem& root) {
                       // QFile::link makes an entry named Link to Doc in the root pointing at Doc;
                       // its result is not checked.
                       const FolderItem link = root.Child("Link to Doc");
                       QFile::link(f.Path(), link.Path());
                       return link;
                   }},
        ReopenCase{"ThroughALinkedParent",
                   [](const FolderItem& f, const FolderItem& root) {
                       // Links Doc's parent folder instead, so form.qdx is reached through Linked
                       // root, then Doc, rather than through the real parent.
                       const FolderItem link = root.Child("Linked root");
                       QFile::link(f.Parent().Path(), link.Path());
                       return link.Child(f.Name()).Child("form.qdx");
                   }}),
    [](const ::testing::TestParamInfo<ReopenCase>& info) { return std::string(info.param.name); });

// ---- what is not opened ---------------------------------------------------------------

TEST_F(ShellTest, AFolderWithoutAQuestionnaireIsReportedAndLeftUntouched) {
    // Plain holds a file but no form.qdx, and Odd holds form.qdx only as a folder; neither counts
    // as a questionnaire.
    const FolderItem plain = Root().Child(QStringLiteral("Plain"));
    WriteBytes(plain.Child(QStringLiteral("readme.txt")), "hello");
    const FolderItem formIsAFolder = Root().Child(QStringLiteral("Odd"));
    ASSERT_TRUE(formIsAFolder.CreateAsFolder());
    ASSERT_TRUE(formIsAFolder.Child(QStringLiteral("form.qdx")).CreateAsFolder());

    app().OpenDocument(plain);
    // Opening a form.qdx path that does not exist inside Plain is reported under the folder's
    // name, just like opening Plain itself.
    app().OpenDocument(plain.Child(QStringLiteral("form.qdx")));
    app().OpenDocument(formIsAFolder);

    EXPECT_EQ(TakeMessages(), (QStringList{"Cannot Open Folder | Plain does not contain a Quandrix form.qdx file.",
                                           "Cannot Open Folder | Plain does not contain a Quandrix form.qdx file.",
                                           "Cannot Open Folder | Odd does not contain a Quandrix form.qdx file."}));
    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_TRUE(app().EditorWindows().isEmpty());
    // The failed opens create nothing: Plain still holds only readme.txt and Odd's form.qdx folder
    // stays empty.
    EXPECT_EQ(Names(plain), QStringList{"readme.txt"});
    EXPECT_EQ(Names(formIsAFolder), QStringList{"form.qdx"});
    EXPECT_TRUE(Names(formIsAFolder.Child(QStringLiteral("form.qdx"))).isEmpty());
}

TEST_F(ShellTest, AFileThatIsNoQuestionnaireGetsTheCannotOpenNote) {
    const FolderItem notes = Root().Child(QStringLiteral("notes.txt"));
    WriteBytes(notes, "notes");

    app().OpenDocument(notes);

    // Here the one request is read from the message seam and checked field by field: a Note with
    // its own heading and text.
    const QList<framework::MessageRequest>& shown = framework::TestMessages().Requests();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, framework::MessageKind::Note);
    EXPECT_EQ(shown[0].heading, "Cannot Open File");
    EXPECT_EQ(shown[0].message, "notes.txt is not a file Quandrix recognises.");
    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_TRUE(app().EditorWindows().isEmpty());
}

// ---- the editor windows -------------------------------------------------------------

TEST_F(ShellTest, WithoutAnEditorNewAndOpenTellTheAuthorAndOpenNothing) {
    const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc"));
    // Two ways to have no editor, no factory at all and a factory returning an empty pointer; each
    // must end the same way.
    const std::function<std::unique_ptr<QuestionnaireEditor>()> factories[] = {
        nullptr, [] { return std::unique_ptr<QuestionnaireEditor>(); }};
    // The first New of a fresh application shows the launcher, so it is spent here and the New
    // inside the loop must try to make an editor.
    app().NewDocument();  // the launcher
    ASSERT_EQ(TakeLog(), QStringList{"launcher"});
    for (const auto& factory : factories) {
        SCOPED_TRACE(factory ? "a factory that makes none" : "no factory");
        // Replaces the fixture's LoggingEditor factory, which is why nothing reaches the log in
        // the loop.
        app().CreateEditorWindow = factory;

        app().NewDocument();
        app().OpenDocument(doc);

        EXPECT_TRUE(app().EditorWindows().isEmpty());
        EXPECT_TRUE(app().DocumentsMenu.isEmpty());
        // Two identical errors per factory, one for the New and one for the Open.
        QStringList expected(2, QStringLiteral("Error | The questionnaire editor is not available."));
        EXPECT_EQ(TakeMessages(), expected);
        EXPECT_TRUE(TakeLog().isEmpty());
    }
    // Nothing was left in the temporary folder either (the program's private
    // folder there, for new questionnaires, is empty).
    for (const FolderItem& folder : Temp().Children()) EXPECT_TRUE(Names(folder).isEmpty()) << folder.Name().toStdString();
}

TEST_F(ShellTest, OpenEditorsAreClosedWhenTheApplicationEnds) {
    const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc"));
    app().NewDocument();  // the launcher
    app().NewDocument();
    app().OpenDocument(doc);
    // After New, New, Open the opened Doc is frontmost at index 0 and the untitled editor sits at
    // index 1; its folder exists until the application ends.
    const FolderItem untitled = app().EditorWindows()[1]->DocumentFolder();
    ASSERT_TRUE(untitled.Exists());
    TakeLog();

    // The never-saved document goes with its folder, the opened one stays where it is.
    app_.reset();
    // Editors close frontmost first, Doc before the untitled one; the untitled folder is removed
    // while Doc's form.qdx stays.
    EXPECT_EQ(TakeLog(), (QStringList{"close Doc", "close Untitled Questionnaire"}));
    EXPECT_FALSE(untitled.Exists());
    EXPECT_TRUE(doc.Child(QStringLiteral("form.qdx")).Exists());
}

TEST_F(ShellTest, AClosedEditorIsForgottenAndItsFolderOpensAnew) {
    const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc"));
    app().OpenDocument(doc);
    ASSERT_EQ(app().EditorWindows().size(), 1);

    // Closing through the application drops the editor from EditorWindows, so the next open loads
    // Doc again instead of raising a closed window.
    app().CloseEditorWindow(app().EditorWindows()[0]);
    app().OpenDocument(doc);

    EXPECT_EQ(TakeLog(), (QStringList{"load Doc", "show Doc", "close Doc", "load Doc", "show Doc"}));
    EXPECT_EQ(EditorTitles(), QStringList{"Doc"});
}

TEST_F(ShellTest, NoStartWindowOrLauncherYetMeansNothingIsShown) {
    // With both window callbacks cleared, neither New route shows anything and nothing else takes
    // its place.
    app().ShowRuntimeStartWindow = nullptr;
    app().ShowLauncher = nullptr;

    app().NewDocument();
    EXPECT_TRUE(app().NewDocumentEnabled());
    // An empty form.qdx beside the program is enough for FoundLocalForm, which moves the second
    // New to the stand-alone route.
    WriteBytes(ProgramFolder().Child(QStringLiteral("form.qdx")), "");
    EXPECT_TRUE(app().FoundLocalForm());
    app().NewDocument();

    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_TRUE(app().EditorWindows().isEmpty());
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}
