/*
 * Checks how the application object, under the ShellTest fixture, is wired to the shared menu bar.
 * Each application command dispatched by name must leave its expected log lines or system calls,
 * and must reach nothing once app_ has been reset. An exception thrown inside a command must come
 * back as one "Unhandled Exception" message. The enabling pass must enable only the application's
 * items. The Window menu's Forms submenu must track the open editors. The helpers always go
 * through QuandrixApp::MenuBar, so tests keep reaching the same bar after the application object
 * is gone.
 */
#include <QUrl>

#include "document/QuestionnaireDefaults.h"
#include "framework/ChooserSeam.h"
#include "framework/MenuDispatcher.h"
#include "framework/RuntimeException.h"
#include "framework/SystemSeam.h"
#include "framework/TestSeams.h"
#include "shell/MenuMain.h"
#include "shell/ShellFixture.h"

using framework::FolderItem;
using framework::MenuItem;
using shelltest::ShellTest;

namespace {

// The shared bar outlives the application object; the tests that reset app_ depend on that.
framework::MenuBar& Bar() { return QuandrixApp::MenuBar(); }
framework::MenuDispatcher& Dispatcher() { return Bar().Dispatcher(); }

// Throws instead of returning null, so a misspelt name fails the test with that name rather than
// dereferencing a null pointer.
MenuItem& Item(const QString& name, int index = framework::kNoMenuIndex) {
    // With no index, FindItem by name alone gives the first member of a shared name, such as
    // DocumentMenuItem 0.
    MenuItem* item = index == framework::kNoMenuIndex ? Bar().FindItem(name) : Bar().FindItem(name, index);
    if (item == nullptr) throw std::runtime_error(("no menu item " + name).toStdString());
    return *item;
}

// The entries of the Forms submenu that are shown, as "index text".
QStringList ShownDocumentEntries() {
    // Hidden entries are skipped, so the Documents template drops out once Open hides it. The
    // result reads like {"1 Alpha", "2 Beta"}.
    QStringList shown;
    const MenuItem& forms = Item(QStringLiteral("WindowForms"));
    for (int i = 0; i < forms.Count(); ++i)
        if (forms.Item(i)->ShownInBar())
            shown.append(QString::number(forms.Item(i)->Index()) + ' ' + forms.Item(i)->Text());
    return shown;
}

// ---- each application command, chosen by name, reaches the application's handler ----

struct CommandCase {
    const char* name;
    int index;
    bool chooseQuestionnaire; // a folder chooser answers with the questionnaire "Doc"
    // The expected return of Dispatch. Every application command listed below answers false; only
    // the template DocumentMenuItem 0 answers true.
    bool handled;
    // Lines the fixture's log must hold after the dispatch, in order.
    QStringList log;
    // Calls recorded by TestSystem, such as the ShowURL lines for the two Help entries.
    QStringList systemCalls;
};

// gtest prints a failing parameter with this overload, so a failure names the command.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class MenuCommands : public ShellTest, public ::testing::WithParamInterface<CommandCase> {};

// Help opens the help page as a file URL built from its local path.
const QString kHelpCall = QStringLiteral("ShowURL ") + QUrl::fromLocalFile(QuandrixApp::HelpPage().Path()).toString();
const QString kWebsiteCall = QStringLiteral("ShowURL ") + QLatin1String(QuestionnaireDefaults::kProductWebsite);

} // namespace

TEST_P(MenuCommands, ChosenByNameReachTheApplicationsHandler) {
    const CommandCase& c = GetParam();
    // Replacing ShowAbout lets the About command leave a log line instead of opening a window.
    app().ShowAbout = [this] { log_.append(QStringLiteral("about")); };
    // Made for every case, but handed to the folder chooser only for Open, Run and View Data,
    // which ask for a folder.
    const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc"));
    if (c.chooseQuestionnaire) framework::TestChooser().QueueSelectedFolder(doc);

    // A null window dispatches with no front window, so only the application's bindings can
    // answer.
    EXPECT_EQ(Dispatcher().Dispatch(nullptr, Item(c.name, c.index)), c.handled);

    EXPECT_EQ(TakeLog(), c.log);
    EXPECT_EQ(framework::TestSystem().Calls(), c.systemCalls);
    // No messages means the command raised no error report.
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_P(MenuCommands, ReachNoHandlerOnceTheApplicationHasEnded) {
    const CommandCase& c = GetParam();
    // Ends the application; the shared bar and its items remain, so Item still finds them.
    app_.reset();

    EXPECT_FALSE(Dispatcher().Dispatch(nullptr, Item(c.name, c.index)));
    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());
}

// Cases are named after the item's name, so each name may appear only once in this list.
INSTANTIATE_TEST_SUITE_P(
    Shell, MenuCommands,
    ::testing::Values(CommandCase{"AppleAbout", -1, false, false, {"about"}, {}},
                      CommandCase{"FileNew", -1, false, false, {"launcher"}, {}},
                      CommandCase{"FileOpen", -1, true, false, {"load Doc", "show Doc"}, {}},
                      CommandCase{"FileRun", -1, true, false, {"run Doc"}, {}},
                      CommandCase{"FileViewData", -1, true, false, {"view Doc Data all"}, {}},
                      CommandCase{"WindowLauncher", -1, false, false, {"launcher"}, {}},
                      CommandCase{"HelpOnline", -1, false, false, {}, {kHelpCall}},
                      CommandCase{"HelpWebsite", -1, false, false, {}, {kWebsiteCall}},
                      CommandCase{"DocumentMenuItem", 0, false, true, {}, {}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, AnExceptionFromAMenuCommandReachesTheApplicationsReport) {
    app().ShowAbout = [] { throw framework::RuntimeException(QStringLiteral("about failed")); };

    // The exception is thrown inside RunEvent, which turns it into exactly one message rather than
    // letting it escape the test.
    Dispatcher().RunEvent([] { Dispatcher().Dispatch(nullptr, Item(QStringLiteral("AppleAbout"))); });

    const QStringList messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Unhandled Exception | ")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("about failed")));
}

// ---- the enabling pass ----------------------------------------------------------

namespace {

struct EnablingCase {
    const char* name;
    int index;
    bool enabled;
};

} // namespace

TEST_F(ShellTest, TheEnablingPassEnablesTheApplicationsItems) {
    app().Open();
    const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc"));
    // Opening a document adds its Forms entry at index 1; the template keeps index 0.
    app().OpenDocument(doc);

    // Run with no front window, so only the application's enabling and AutoEnable take part.
    Dispatcher().UpdateEnabling(nullptr);

    const EnablingCase cases[] = {
        {"AppleAbout", -1, true},
        {"FileNew", -1, true},
        {"FileOpen", -1, true},
        {"FileRun", -1, true},
        {"FileViewData", -1, true},
        {"HelpOnline", -1, true},
        {"HelpWebsite", -1, true},
        {"WindowLauncher", -1, true},
        {"WindowForms", -1, true},
        {"DocumentMenuItem", 0, false},
        {"DocumentMenuItem", 1, true},
        // the editor's, the data viewer's and nobody's items are not the application's to enable
        {"FileSave", -1, false},
        {"EditUndo", -1, false},
        {"ExportText", -1, false},
        {"QuestionnaireCreateRuntime", -1, false},
        {"FileCloseWindow", -1, false},
        // AutoEnable on its own
        {"FilePrintQuestionnaire", -1, true},
    };
    for (const EnablingCase& c : cases)
        EXPECT_EQ(Item(c.name, c.index).Enabled(), c.enabled) << c.name << ' ' << c.index;
}

TEST_F(ShellTest, WithoutTheApplicationTheEnablingPassLeavesItsItemsDisabled) {
    // FileNew and WindowForms have no AutoEnable, so with the application gone nothing enables
    // them.
    app_.reset();
    Dispatcher().UpdateEnabling(nullptr);
    EXPECT_FALSE(Item(QStringLiteral("FileNew")).Enabled());
    EXPECT_FALSE(Item(QStringLiteral("WindowForms")).Enabled());
}

// ---- the Window menu's document entries -------------------------------------------

TEST_F(ShellTest, OpenHidesTheTemplateDocumentEntry) {
    app().Open();
    // Open hides the template but keeps its caption "Documents".
    const MenuItem& tmpl = Item(QStringLiteral("DocumentMenuItem"), 0);
    EXPECT_EQ(tmpl.Text(), "Documents");
    EXPECT_FALSE(tmpl.Visible());
    EXPECT_TRUE(ShownDocumentEntries().isEmpty());
}

TEST_F(ShellTest, TheWindowMenuListsTheOpenEditorsAndRaisesTheChosenOne) {
    app().Open();
    const FolderItem alpha = MakeQuestionnaire(QStringLiteral("Alpha"));
    const FolderItem beta = MakeQuestionnaire(QStringLiteral("Beta"));
    app().OpenDocument(alpha);
    app().OpenDocument(beta);
    // Discards the load and show lines written by the two opens, so each step's log starts empty.
    TakeLog();

    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList entries; // shown entries of Forms, "index text"
        QStringList log;
        QStringList fronts;  // editor titles, frontmost first
    };
    // The steps run in order on shared state. Closing Alpha removes entry 1 while Beta keeps 2,
    // and reopening Alpha then gets 3, so indexes are not reused.
    const Step steps[] = {
        {"two editors open", [] {}, {"1 Alpha", "2 Beta"}, {}, {"Beta", "Alpha"}},
        {"choosing Alpha's entry brings Alpha to the front",
         [] { EXPECT_FALSE(Dispatcher().Dispatch(nullptr, Item(QStringLiteral("DocumentMenuItem"), 1))); },
         {"1 Alpha", "2 Beta"},
         {"show Alpha"},
         {"Alpha", "Beta"}},
        {"choosing the template does nothing",
         [] { EXPECT_TRUE(Dispatcher().Dispatch(nullptr, Item(QStringLiteral("DocumentMenuItem"), 0))); },
         {"1 Alpha", "2 Beta"},
         {},
         {"Alpha", "Beta"}},
        {"closing Alpha takes its entry away",
         [this] { app().CloseEditorWindow(app().EditorWindows().first()); },
         {"2 Beta"},
         {"close Alpha"},
         {"Beta"}},
        {"a further editor gets the next index",
         [this, &alpha] { app().OpenDocument(alpha); },
         {"2 Beta", "3 Alpha"},
         {"load Alpha", "show Alpha"},
         {"Alpha", "Beta"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(ShownDocumentEntries(), step.entries);
        EXPECT_EQ(TakeLog(), step.log);
        EXPECT_EQ(EditorTitles(), step.fronts);
        // The application holds exactly one entry for each shown line.
        EXPECT_EQ(app().DocumentsMenu.size(), step.entries.size());
        // After every step, the pass must enable each document entry while the template stays
        // hidden and disabled.
        Dispatcher().UpdateEnabling(nullptr);
        for (const MenuItem* entry : app().DocumentsMenu) EXPECT_TRUE(entry->Enabled()) << entry->Text().toStdString();
        EXPECT_FALSE(Item(QStringLiteral("DocumentMenuItem"), 0).Visible());
        EXPECT_FALSE(Item(QStringLiteral("DocumentMenuItem"), 0).Enabled());
    }
}

TEST_F(ShellTest, ChoosingAnEntryRaisesEveryEditorOfThatTitleWithoutRegardToCase) {
    const FolderItem one = MakeQuestionnaire(QStringLiteral("Same"));
    // A second folder whose name differs from "Same" only in case, at another place.
    const FolderItem two = Root().Child(QStringLiteral("elsewhere")).Child(QStringLiteral("SAME"));
    qDoc doc;
    // Writes a fresh questionnaire's text as form.qdx, so the folder opens as a questionnaire.
    WriteBytes(two.Child(QStringLiteral("form.qdx")), doc.AsString().toUtf8());
    doc.Close();
    app().OpenDocument(one);
    app().OpenDocument(two);
    app().OpenDocument(MakeQuestionnaire(QStringLiteral("Other")));
    TakeLog();

    // Entry 1 belongs to "Same", yet both editors whose titles match it ignoring case are raised.
    // "Other" stays behind them.
    EXPECT_FALSE(Dispatcher().Dispatch(nullptr, Item(QStringLiteral("DocumentMenuItem"), 1)));

    EXPECT_EQ(TakeLog(), (QStringList{"show SAME", "show Same"}));
    EXPECT_EQ(EditorTitles(), (QStringList{"Same", "SAME", "Other"}));
}

TEST_F(ShellTest, TheApplicationKeepsAnEntryOnceAndClosesOnlyItsOwn) {
    app().Open();
    app().OpenDocument(MakeQuestionnaire(QStringLiteral("Doc")));
    MenuItem* entry = app().DocumentsMenu.first();
    // Adding an entry the application already holds leaves its list at one.
    app().AddDocumentMenuItem(entry);
    EXPECT_EQ(app().DocumentsMenu.size(), 1);

    // An entry the application was never given stays in the menu.
    auto* stranger = Bar().AddArrayMember(std::make_unique<MenuItem>(QStringLiteral("DocumentMenuItem"), "Stranger"));
    app().RemoveDocumentMenuItem(stranger);
    EXPECT_EQ(ShownDocumentEntries(), (QStringList{"1 Doc", "2 Stranger"}));
    // The test takes the stranger out itself, so only the application's entry is left for the
    // reset below.
    stranger->Parent()->Remove(stranger);

    // The application's end takes its entries out of the shared menu bar.
    app_.reset();
    EXPECT_TRUE(ShownDocumentEntries().isEmpty());
    EXPECT_EQ(Item(QStringLiteral("WindowForms")).Count(), 1);
}
