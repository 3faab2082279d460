// The editor window as the application opens it: named after its document
// folder, its outline, the modified marker, its Window-menu entry, Save and Save
// As, and the question about unsaved changes when it closes.

#include <QApplication>
#include <QCoreApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "document/ItemKinds.h"
#include "document/StructureFixture.h"
#include "editor/StructureList.h"
#include "editor/wndDataView.h"
#include "editor/wndOverview.h"
#include "framework/ChooserSeam.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "framework/MessageSeam.h"
#include "framework/ModalSeam.h"
#include "framework/ScriptedChooser.h"
#include "framework/ScriptedMessages.h"
#include "framework/ScriptedModal.h"
#include "framework/TestSeams.h"
#include "framework/WindowUtils.h"
#include "shell/ShellFixture.h"
#include "shell/CustBevelButton.h"
#include "shell/DesignedMessages.h"
#include "shell/ShellWindows.h"
#include "shell/wndLauncher.h"
#include "support/NoPrivateFolder.h"
#include "support/WindowDriver.h"

using framework::FolderItem;

namespace {

const QString kChangedTitle = QStringLiteral("Changed Title");

class EditorWindowTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The real editor window, as the program makes it.
        app_->CreateEditorWindow = []() -> std::unique_ptr<QuestionnaireEditor> { return std::make_unique<wndOverview>(); };
    }
    void TearDown() override {
        if (wndLauncher::IsOpen()) delete wndLauncher::Instance();
        ShellTest::TearDown();
    }

    wndOverview& Front() {
        EXPECT_FALSE(app().EditorWindows().isEmpty());
        return *dynamic_cast<wndOverview*>(app().EditorWindows().first());
    }
    wndOverview& OpenNew() {
        // The first New of a session shows the launcher.
        if (!app().NewDocumentEnabled()) app().NewDocument();
        app().NewDocument();
        return Front();
    }
    wndOverview& Open(const FolderItem& folder) {
        app().OpenDocument(folder);
        return Front();
    }

    // A stored questionnaire of that layout (StructureFixture.h).
    FolderItem MakeStored(const QString& name, const QString& layout) const {
        qDoc doc;
        structuretest::Build(doc, layout);
        const FolderItem folder = MakeDocumentFolder(name, doc.AsString().toUtf8());
        doc.Close();
        return folder;
    }

    // A change that shows in form.qdx once saved.
    static void Change(wndOverview& window) {
        window.MyDoc->Settings->SetValue(QStringLiteral("WindowTitle"), kChangedTitle);
        window.MyDoc->Dirty = true;
    }

    // The dirty-state timer's period passes.
    static void Tick() { framework::TestClock().AdvanceMilliseconds(250); }
    // The application takes a closed window back from the event loop.
    static void Settle() { QCoreApplication::sendPostedEvents(); }

    static framework::MenuItem& Item(const QString& name) { return *QuandrixApp::MenuBar().FindItem(name); }
    static bool Choose(wndOverview& window, const QString& name) {
        return QuandrixApp::MenuBar().Dispatcher().Dispatch(&window, Item(name));
    }
    static bool EnabledIn(wndOverview& window, const QString& name) {
        QuandrixApp::MenuBar().Dispatcher().UpdateEnabling(&window);
        return Item(name).Enabled();
    }

    // Takes the person's steps while the program's event loop runs. The loop
    // ends once it has handled what the steps posted (a quit of the program,
    // say) and what that posted in turn; should the steps never end, it is
    // ended, and the test fails.
    static void RunInTheLoop(const std::function<void()>& steps) {
        QObject running;
        QMetaObject::invokeMethod(&running, [&] {
            steps();
            QMetaObject::invokeMethod(&running, [&running] {
                QMetaObject::invokeMethod(&running, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
        QTimer::singleShot(20000, &running, [] {
            ADD_FAILURE() << "the steps did not end";
            QCoreApplication::exit(1);
        });
        EXPECT_EQ(QApplication::exec(), 0);
    }

    QStringList MenuEntries() const {
        QStringList texts;
        for (const framework::MenuItem* entry : app_->DocumentsMenu) texts.append(entry->Text());
        return texts;
    }
};

// ---- opening --------------------------------------------------------------------------

TEST_F(EditorWindowTest, OpensNewAndStoredQuestionnairesNamedAfterTheirFolders) {
    wndOverview& first = OpenNew();
    wndOverview& second = OpenNew();
    wndOverview& stored = Open(MakeStored(QStringLiteral("Reading"), QStringLiteral("A B*:x,y C")));

    struct Expect {
        wndOverview* window;
        QString title;
        int rows;
    };
    for (const Expect& e : {Expect{&first, "Untitled Questionnaire", 1}, Expect{&second, "Untitled Questionnaire 2", 1},
                            Expect{&stored, "Reading", 5}}) {
        SCOPED_TRACE(e.title.toStdString());
        EXPECT_EQ(e.window->Title(), e.title);
        EXPECT_EQ(e.window->windowTitle(), e.title + "[*]");
        EXPECT_TRUE(e.window->isVisible());
        EXPECT_EQ(e.window->lstStructure()->ListCount(), e.rows);
        EXPECT_FALSE(e.window->MyDoc->Dirty);
        Tick();
        EXPECT_FALSE(e.window->isWindowModified());
    }
    EXPECT_EQ(stored.lstStructure()->RowKey(3), "1,1");
    EXPECT_EQ(MenuEntries(), (QStringList{"Untitled Questionnaire", "Untitled Questionnaire 2", "Reading"}));
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// No private folder can be made for a new questionnaire: the temporary folder
// may be written to by others and is not sticky, the runtime folder is not the
// user's own, and the cache folder may not be written to. New, from the
// launcher's button and from the File menu, says so in one message that names
// each place and why it was not used; no editor window opens, and the program
// goes on: once there is a place, New opens an editor.
TEST_F(EditorWindowTest, NewWithoutAPrivateFolderSaysWhichPlacesWereNotUsedAndWhyAndTheProgramGoesOn) {
    testsupport::NoPrivateFolder noPrivateFolder(Root());
    if (!noPrivateFolder.Ready()) GTEST_SKIP() << noPrivateFolder.Why().toStdString();
    const QString message = noPrivateFolder.Message();

    // The first New of a session shows the launcher.
    InstallShellWindows(app());
    app().NewDocument();
    ASSERT_TRUE(wndLauncher::IsOpen());
    wndLauncher* launcher = wndLauncher::Instance();
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"the launcher's New button", [&] { QTest::mouseClick(launcher->btnNewDoc, Qt::LeftButton); }},
        {"File > New Questionnaire",
         [&] { QuandrixApp::MenuBar().Dispatcher().Dispatch(launcher, Item(QStringLiteral("FileNew"))); }},
    };
    for (const auto& [name, request] : requests) {
        SCOPED_TRACE(name);
        request();
        EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("New Questionnaire failed. | ") + message});
        EXPECT_TRUE(app().EditorWindows().isEmpty());
        EXPECT_TRUE(MenuEntries().isEmpty());
        EXPECT_TRUE(launcher->isVisible());
        Settle();
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_EQ(dynamic_cast<wndOverview*>(window), nullptr) << "an editor window was left";
    }

    // A temporary folder that will do: New opens an editor.
    noPrivateFolder.UseTemporaryFolder(Temp());
    QTest::mouseClick(launcher->btnNewDoc, Qt::LeftButton);
    EXPECT_TRUE(TakeMessages().isEmpty());
    ASSERT_EQ(app().EditorWindows().size(), 1);
    EXPECT_TRUE(Front().isVisible());
    EXPECT_EQ(Front().Title(), "Untitled Questionnaire");
}

TEST_F(EditorWindowTest, TheModifiedMarkerAndSaveFollowTheDirtyFlag) {
    wndOverview& window = Open(MakeStored(QStringLiteral("Doc"), QStringLiteral("A")));
    EXPECT_FALSE(EnabledIn(window, "FileSave"));
    EXPECT_TRUE(EnabledIn(window, "FileSaveAs"));
    EXPECT_TRUE(EnabledIn(window, "FileCloseWindow"));

    Change(window);
    EXPECT_FALSE(window.isWindowModified());
    Tick();
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_TRUE(EnabledIn(window, "FileSave"));

    EXPECT_TRUE(Choose(window, "FileSave"));
    EXPECT_FALSE(window.MyDoc->Dirty);
    EXPECT_TRUE(ReadBytes(window.DocumentFolder().Child("form.qdx")).contains(kChangedTitle.toUtf8()));
    Tick();
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(window.Title(), "Doc");
}

// ---- Save and Save As --------------------------------------------------------------------

struct SaveCase {
    const char* name;
    bool stored;
    const char* command;
    QString chosen; // the folder chosen in the save dialog; empty: cancelled
    QString title;  // afterwards
    bool dirty;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class EditorSave : public EditorWindowTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(EditorSave, TheWindowTakesTheNameOfTheFolderSavedTo) {
    const SaveCase& c = GetParam();
    wndOverview& window = c.stored ? Open(MakeStored(QStringLiteral("Doc"), QStringLiteral("A"))) : OpenNew();
    const FolderItem before = window.DocumentFolder();
    Change(window);
    if (c.chosen.isEmpty()) framework::TestChooser().QueueCancel(framework::ChooserKind::SaveFolder);
    else framework::TestChooser().QueueFolder(Root().Child(c.chosen));

    EXPECT_TRUE(Choose(window, c.command));

    EXPECT_EQ(window.Title(), c.title);
    EXPECT_EQ(MenuEntries(), QStringList{c.title});
    EXPECT_EQ(window.MyDoc->Dirty, c.dirty);
    if (c.chosen.isEmpty()) {
        EXPECT_EQ(window.DocumentFolder(), before);
    } else {
        EXPECT_EQ(window.DocumentFolder().Path(), Root().Child(c.chosen).Path());
        EXPECT_TRUE(ReadBytes(window.DocumentFolder().Child("form.qdx")).contains(kChangedTitle.toUtf8()));
    }
    Tick();
    EXPECT_EQ(window.isWindowModified(), c.dirty);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorSave,
    ::testing::Values(SaveCase{"FirstSaveOfANewOne", false, "FileSave", "Results", "Results", false},
                      SaveCase{"FirstSaveCancelled", false, "FileSave", "", "Untitled Questionnaire", true},
                      SaveCase{"SaveAsOfAStoredOne", true, "FileSaveAs", "Results2", "Results2", false},
                      SaveCase{"SaveAsCancelled", true, "FileSaveAs", "", "Doc", true}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(EditorWindowTest, AFailedSaveSaysSoAndKeepsTheChanges) {
    const FolderItem folder = MakeStored(QStringLiteral("Doc"), QStringLiteral("A"));
    wndOverview& window = Open(folder);
    // form.qdx cannot be replaced: a folder stands in its place.
    const FolderItem form = folder.Child(QStringLiteral("form.qdx"));
    ASSERT_TRUE(QFile::remove(form.Path()));
    ASSERT_TRUE(form.CreateAsFolder());
    Change(window);

    Choose(window, "FileSave");
    EXPECT_EQ(framework::TestMessages().Requests().size(), 1);
    EXPECT_TRUE(window.MyDoc->Dirty);
    Tick();
    EXPECT_TRUE(window.isWindowModified());

    // Choosing "Save" in the close question keeps the window open when the save fails.
    framework::TestMessages().ClearRecorded();
    framework::TestMessages().QueueAnswer("Save");
    window.close();
    Settle();
    EXPECT_EQ(framework::TestMessages().Requests().size(), 2); // the question, then why the save failed
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(app().EditorWindows().size(), 1);
    EXPECT_TRUE(window.MyDoc->Dirty);
}

// ---- closing -------------------------------------------------------------------------------

enum class Doc { Stored, Untitled };

struct CloseCase {
    const char* name;
    Doc doc;
    bool dirty;
    QString answer;  // to the save-changes question; empty: not asked
    QString chosen;  // the folder a new one's first save is given; empty: cancelled
    bool staysOpen;
    bool savedToDisk; // form.qdx (of the stored folder, or of the folder chosen) holds the change
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class EditorClose : public EditorWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(EditorClose, TheCloseBoxAsksAboutUnsavedChanges) {
    const CloseCase& c = GetParam();
    const FolderItem stored = MakeStored(QStringLiteral("Doc"), QStringLiteral("A"));
    wndOverview& window = c.doc == Doc::Stored ? Open(stored) : OpenNew();
    const FolderItem folder = window.DocumentFolder();
    const QString title = window.Title();
    Change(window);
    window.MyDoc->Dirty = c.dirty;
    if (!c.answer.isEmpty()) framework::TestMessages().QueueAnswer(c.answer);
    if (c.doc == Doc::Untitled && c.answer == "Save") {
        if (c.chosen.isEmpty()) framework::TestChooser().QueueCancel(framework::ChooserKind::SaveFolder);
        else framework::TestChooser().QueueFolder(Root().Child(c.chosen));
    }

    window.close();
    Settle();

    const QList<framework::MessageRequest>& asked = framework::TestMessages().Requests();
    ASSERT_EQ(asked.size(), c.answer.isEmpty() ? 0 : 1);
    if (!asked.isEmpty()) {
        EXPECT_EQ(asked[0].message, "Do you want to save the changes to " + title + "?");
        EXPECT_EQ(asked[0].buttons, (QStringList{"Save", "Cancel", "Don't Save"}));
        EXPECT_EQ(asked[0].ClosedAnswer(), "Cancel");
    }
    EXPECT_EQ(app().EditorWindows().size(), c.staysOpen ? 1 : 0);
    EXPECT_EQ(MenuEntries().size(), c.staysOpen ? 1 : 0);
    if (c.staysOpen) {
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.MyDoc->Dirty);
    }
    // The last window closed ends the program through its quit path.
    EXPECT_EQ(app().Quitting(), !c.staysOpen);
    // A new questionnaire keeps its temporary folder exactly while its window is open.
    if (c.doc == Doc::Untitled) EXPECT_EQ(folder.Exists(), c.staysOpen);
    const FolderItem written = c.chosen.isEmpty() ? stored : Root().Child(c.chosen);
    EXPECT_EQ(ReadBytes(written.Child("form.qdx")).contains(kChangedTitle.toUtf8()), c.savedToDisk);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorClose,
    ::testing::Values(CloseCase{"UnchangedClosesUnasked", Doc::Stored, false, "", "", false, false},
                      CloseCase{"UntouchedNewOneGoesWithItsFolder", Doc::Untitled, false, "", "", false, false},
                      CloseCase{"SaveWritesAndCloses", Doc::Stored, true, "Save", "", false, true},
                      CloseCase{"SaveOfANewOneAsksForAFolder", Doc::Untitled, true, "Save", "Kept", false, true},
                      CloseCase{"CancelledFolderKeepsTheWindow", Doc::Untitled, true, "Save", "", true, false},
                      CloseCase{"CancelKeepsTheWindow", Doc::Stored, true, "Cancel", "", true, false},
                      CloseCase{"DontSaveDiscards", Doc::Stored, true, "Don't Save", "", false, false},
                      CloseCase{"DontSaveDropsANewOne", Doc::Untitled, true, "Don't Save", "", false, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// ---- choosers after a data viewer closed ---------------------------------------------------

// The program ends only when it is asked to quit or its last window closes. A
// data viewer closed with its close box leaves no window active (no window
// manager hands the keyboard on), so that a chooser that comes up next has no
// window to belong to. Each command that shows a chooser is given then as a
// person gives it, with the mouse, while the program's event loop runs; the
// person cancels the real chooser with Escape, or types a place and Return: the
// program, the editor and its changes stay, and nothing is asked.

// Where the command is given.
enum class From {
    Editor,   // its menu bar
    Viewer,   // the menu bar of a second data viewer, left on screen
    Launcher, // one of its buttons (command names it)
};

struct ChooserCase {
    const char* name;
    // The editor's questionnaire is a new one, not yet saved (else "Study").
    bool untitled = false;
    From from = From::Editor;
    const char* command = ""; // the menu entry, or the launcher's button
    int index = -1;           // the entry of an item array
    // What the person does in the editor first; may be empty.
    std::function<void(wndOverview&)> before;
    // The settings window the command opens, which shows the chooser when
    // inDialog has worked it and is cancelled then; empty: none.
    QString dialog;
    std::function<void(testsupport::WindowDriver&)> inDialog;
    // What the person types into the chooser before Return: a path below the
    // test's folder; empty: Escape.
    QString typed;
    // Afterwards: the editor's title; whether its changes were saved; what the
    // application was asked to do (runs, data views); a file the choice wrote,
    // below the test's folder.
    QString title = QStringLiteral("Study");
    bool saved = false;
    QStringList log;
    QString written;
};

void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }

class ChooserAfterAViewerClosed : public EditorWindowTest, public ::testing::WithParamInterface<ChooserCase> {
protected:
    // The data viewers on screen.
    static QList<wndDataView*> Viewers() {
        QList<wndDataView*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* viewer = dynamic_cast<wndDataView*>(window); viewer != nullptr && viewer->isVisible())
                shown.append(viewer);
        return shown;
    }

    // The file, folder or colour chooser in front, once it is on screen; else nullptr.
    static QWidget* ChooserShown() {
        QWidget* shown = QApplication::activeModalWidget();
        if (qobject_cast<QFileDialog*>(shown) == nullptr && qobject_cast<QColorDialog*>(shown) == nullptr) return nullptr;
        return shown->isVisible() ? shown : nullptr;
    }
};

TEST_P(ChooserAfterAViewerClosed, LeavesTheProgramRunningAndAsksNothing) {
    const ChooserCase& c = GetParam();
    MakeStored(QStringLiteral("Other Study"), QStringLiteral("B"));
    wndOverview& window = c.untitled ? OpenNew() : Open(MakeStored(QStringLiteral("Study"), QStringLiteral("A")));
    WriteBytes(window.DocumentFolder().Child("Data").Child("a.txt"), "Columns:\tage\rChoices:\t\rValues:\t31\r");
    TakeLog();
    window.show();
    QApplication::setActiveWindow(&window);
    Change(window);
    wndLauncher* launcher = nullptr;
    if (c.from == From::Launcher) {
        InstallShellWindows(app());
        wndLauncher::ShowLauncher();
        launcher = wndLauncher::Instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(launcher));
    }

    // The person's steps, taken while the program's loop runs.
    bool chooserShown = false;
    const auto steps = [&] {
        if (c.before) c.before(window);
        // One data viewer, or two, the second of which closes.
        wndDataView* closing = nullptr;
        for (int n = 0; n < (c.from == From::Viewer ? 2 : 1); ++n) {
            const QList<wndDataView*> before = Viewers();
            testsupport::ChooseFromMenuBar(window, QStringLiteral("ViewActualData"));
            for (wndDataView* viewer : Viewers())
                if (!before.contains(viewer)) closing = viewer;
            ASSERT_EQ(Viewers().size(), n + 1) << "no data viewer came up";
        }
        ASSERT_TRUE(QTest::qWaitForWindowActive(closing));
        // The window manager's close; then the keyboard is no window's.
        closing->windowHandle()->close();
        QApplication::setActiveWindow(nullptr);
        Settle();
        ASSERT_EQ(QApplication::activeWindow(), nullptr);

        if (!c.dialog.isEmpty())
            testsupport::ScriptWindow(c.dialog, [&c](testsupport::WindowDriver& d) {
                c.inDialog(d);
                d.Push(QStringLiteral("btnDiscard"));
            });
        // The person at the real chooser.
        framework::ChooserSeam::Install(std::make_unique<framework::RealChooser>());
        // Acts once the chooser is up (opening a menu runs the event loop before).
        QTimer person;
        person.setInterval(0);
        QObject::connect(&person, &QTimer::timeout, [&] {
            QWidget* chooser = ChooserShown();
            if (chooser == nullptr) return;
            person.stop();
            ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
            chooserShown = true;
            if (c.typed.isEmpty()) {
                QTest::keyClick(chooser, Qt::Key_Escape);
                return;
            }
            auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            QTest::mouseClick(name, Qt::LeftButton);
            name->selectAll();
            QTest::keyClicks(name, Root().Path() + QLatin1Char('/') + c.typed);
            // The list of completions that typing opened goes first.
            if (QWidget* completions = QApplication::activePopupWidget()) QTest::keyClick(completions, Qt::Key_Escape);
            QTest::keyClick(name, Qt::Key_Return);
        });
        person.start();
        switch (c.from) {
        case From::Editor: testsupport::ChooseFromMenuBar(window, QString::fromLatin1(c.command), c.index); break;
        case From::Viewer: testsupport::ChooseFromMenuBar(*Viewers().first(), QString::fromLatin1(c.command)); break;
        case From::Launcher:
            QTest::mouseClick(launcher->Find(QString::fromLatin1(c.command))->Widget(), Qt::LeftButton);
            break;
        }
        framework::ChooserSeam::Install(std::make_unique<framework::ScriptedChooser>());
    };
    RunInTheLoop(steps);

    EXPECT_TRUE(chooserShown);
    EXPECT_TRUE(framework::TestSystem().Calls().isEmpty()) << "the program ended";
    EXPECT_FALSE(app().Quitting());
    EXPECT_TRUE(TakeMessages().isEmpty()) << "something was asked";
    EXPECT_TRUE(framework::TestModal().PendingScripts().isEmpty());
    ASSERT_EQ(app().EditorWindows(), QList<QuestionnaireEditor*>{&window}) << "the editor closed";
    EXPECT_EQ(window.Title(), c.title);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.MyDoc->Dirty, !c.saved);
    if (c.saved) EXPECT_TRUE(ReadBytes(window.DocumentFolder().Child("form.qdx")).contains(kChangedTitle.toUtf8()));
    EXPECT_EQ(TakeLog(), c.log);
    if (!c.written.isEmpty()) EXPECT_FALSE(ReadBytes(Root().Child(c.written)).isEmpty());

    // The viewer left on screen goes before the editor.
    for (wndDataView* viewer : Viewers()) viewer->close();
    Settle();
    window.MyDoc->Dirty = false;
    app().CloseEditorWindow(&window);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, ChooserAfterAViewerClosed,
    ::testing::Values(
        ChooserCase{.name = "SaveAsCancelled", .command = "FileSaveAs"},
        ChooserCase{.name = "SaveAsToANewFolder", .command = "FileSaveAs", .typed = "Saved Study", .title = "Saved Study",
                    .saved = true},
        ChooserCase{.name = "SaveOfANewOneCancelled", .untitled = true, .command = "FileSave",
                    .title = "Untitled Questionnaire"},
        ChooserCase{.name = "OpenCancelled", .command = "FileOpen"},
        ChooserCase{.name = "RunCancelled", .command = "FileRun"},
        ChooserCase{.name = "RunOne", .command = "FileRun", .typed = "Other Study", .log = {"run Other Study"}},
        ChooserCase{.name = "ViewDataCancelled", .command = "FileViewData"},
        ChooserCase{.name = "ViewDataOfOne", .command = "FileViewData", .typed = "Study", .log = {"view Study Data all"}},
        ChooserCase{.name = "ExportTextCancelled", .from = From::Viewer, .command = "ExportText"},
        ChooserCase{.name = "ExportMacTextCancelled", .from = From::Viewer, .command = "ExportMacText"},
        ChooserCase{.name = "ExportTextToAFile", .from = From::Viewer, .command = "ExportText", .typed = "data.txt",
                    .written = "data.txt"},
        ChooserCase{.name = "SettingsColourCancelled",
                    .command = "QuestionnairePreferences",
                    .dialog = "wndPrefs",
                    .inDialog =
                        [](testsupport::WindowDriver& d) {
                            d.Tab(QStringLiteral("TabPanel1"), 1);
                            QTest::mouseClick(d.Window().Find(QStringLiteral("rectColor"), 0)->Widget(), Qt::LeftButton);
                        }},
        ChooserCase{.name = "PictureItemCancelled",
                    .command = "AddAnItem",
                    .index = static_cast<int>(ItemKindIndex::Picture),
                    .before = [](wndOverview& window) { testsupport::ClickCell(window.lstStructure(), 0, 0); },
                    .dialog = "wndPicture",
                    .inDialog = [](testsupport::WindowDriver& d) { d.Push(QStringLiteral("btnSelect")); }},
        ChooserCase{.name = "LauncherEditCancelled", .from = From::Launcher, .command = "btnEditDoc"},
        ChooserCase{.name = "LauncherRunCancelled", .from = From::Launcher, .command = "btnRunDoc"},
        ChooserCase{.name = "LauncherViewDataCancelled", .from = From::Launcher, .command = "btnViewData"}),
    [](const ::testing::TestParamInfo<ChooserCase>& info) { return std::string(info.param.name); });

// Other windows that come and go while an editor is on screen, the program's
// loop running, leave it running too: the launcher closed with its close box,
// and a message shown when no window is active.
TEST_F(EditorWindowTest, ALauncherOrAMessageClosingBesideAnEditorLeavesTheProgramRunning) {
    InstallShellWindows(app());
    wndOverview& window = Open(MakeStored(QStringLiteral("Study"), QStringLiteral("A")));
    window.show();
    Change(window);
    const std::pair<const char*, std::function<void()>> closings[] = {
        {"the launcher's close box",
         [] {
             wndLauncher::ShowLauncher();
             wndLauncher* launcher = wndLauncher::Instance();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(launcher));
             launcher->windowHandle()->close();
         }},
        {"a message with no window active",
         [] {
             QApplication::setActiveWindow(nullptr);
             framework::MessageSeam::Install(std::make_unique<framework::RealMessages>());
             QTimer::singleShot(0, [] {
                 QWidget* shown = QApplication::activeModalWidget();
                 ASSERT_NE(shown, nullptr);
                 ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
                 QTest::keyClick(shown, Qt::Key_Return);
             });
             WindowUtils::NoteMsg(QStringLiteral("Note"), QStringLiteral("Something to know."));
             framework::MessageSeam::Install(std::make_unique<framework::ScriptedMessages>());
         }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.first);
        QObject running;
        QMetaObject::invokeMethod(&running, [&] {
            closing.second();
            Settle();
            Settle();
            QCoreApplication::exit(0);
        }, Qt::QueuedConnection);
        EXPECT_EQ(QApplication::exec(), 0);

        EXPECT_TRUE(framework::TestSystem().Calls().isEmpty()) << "the program ended";
        EXPECT_TRUE(TakeMessages().isEmpty()) << "something was asked";
        ASSERT_EQ(app().EditorWindows().size(), 1);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.MyDoc->Dirty);
    }
}

TEST_F(EditorWindowTest, QuittingAsksEachChangedWindowAndStopsAtCancel) {
    wndOverview& doc = Open(MakeStored(QStringLiteral("Doc"), QStringLiteral("A")));
    wndOverview& other = Open(MakeStored(QStringLiteral("Other"), QStringLiteral("B")));
    Change(doc);
    Change(other);
    framework::TestMessages().QueueAnswer("Don't Save");
    framework::TestMessages().QueueAnswer("Cancel");

    EXPECT_FALSE(app().QuitRequested());

    QStringList asked;
    for (const framework::MessageRequest& r : framework::TestMessages().Requests()) asked.append(r.message);
    EXPECT_EQ(asked, (QStringList{"Do you want to save the changes to Other?", "Do you want to save the changes to Doc?"}));
    ASSERT_EQ(app().EditorWindows().size(), 1);
    EXPECT_EQ(app().EditorWindows().first(), &doc);
    EXPECT_TRUE(doc.isVisible());
    EXPECT_EQ(MenuEntries(), QStringList{"Doc"});
    EXPECT_FALSE(app().Quitting());
}

// ---- leaving a new questionnaire whose save is cancelled -----------------------------------

// File > Quit (or Close Window), chosen with the mouse in the front editor, asks
// each changed editor in turn in the real "Save Changes?" window, answered with
// the mouse. "Save" for a new questionnaire opens the real folder chooser, which
// the person leaves with Escape: nothing was saved, so the quit stops there, and
// the program goes on with that editor, its changes, its temporary folder and the
// keyboard. An editor asked before it ("Don't Save") is closed; one after it is
// not asked.
struct LeavingCase {
    const char* name;
    const char* command = "FileQuit";
    bool stored = false;        // a changed stored questionnaire is open as well
    bool storedInFront = false; // opened after the new one: asked first
    // The new one's answer: "Save", then Escape in the chooser; or "Cancel".
    const char* answer = "btnSave";
};

void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }

class SaveOfANewOneCancelledOnLeaving : public EditorWindowTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(SaveOfANewOneCancelledOnLeaving, TheWindowStaysWithItsChangesAndTheKeyboard) {
    const LeavingCase& c = GetParam();
    const FolderItem storedFolder = MakeStored(QStringLiteral("Study"), QStringLiteral("A"));
    wndOverview* stored = c.stored && !c.storedInFront ? &Open(storedFolder) : nullptr;
    wndOverview& untitled = OpenNew();
    if (c.stored && c.storedInFront) stored = &Open(storedFolder);
    const FolderItem temporary = untitled.DocumentFolder();
    const QString newTitle = untitled.Title();
    ASSERT_EQ(newTitle, "Untitled Questionnaire");
    Change(untitled);
    if (stored != nullptr) Change(*stored);
    wndOverview& front = Front();
    front.show();
    QApplication::setActiveWindow(&front);

    // The real question and the real chooser.
    InstallDesignedMessageDialogs();
    framework::ModalSeam::Install(std::make_unique<framework::RealModal>());
    framework::ChooserSeam::Install(std::make_unique<framework::RealChooser>());

    // The person answers each window that comes up: "Don't Save" for the stored
    // questionnaire, "Save" (or "Cancel") for the new one, Escape in the chooser.
    QStringList asked;
    bool chooserLeft = false;
    QPointer<QWidget> answered;
    QTimer person;
    person.setInterval(0);
    QObject::connect(&person, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (shown == nullptr || !shown->isVisible() || shown == answered) return;
        answered = shown;
        if (qobject_cast<QFileDialog*>(shown) != nullptr) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
            QTest::keyClick(shown, Qt::Key_Escape);
            chooserLeft = true;
            return;
        }
        auto* question = shown->findChild<QLabel*>(QStringLiteral("ExitMessage"));
        ASSERT_NE(question, nullptr) << "not the question about changes";
        asked.append(question->text());
        const bool isNew = question->text().contains(newTitle);
        auto* button = shown->findChild<QPushButton*>(isNew ? QString::fromLatin1(c.answer) : QStringLiteral("btnDiscard"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    person.start();

    RunInTheLoop([&] { testsupport::ChooseFromMenuBar(front, QString::fromLatin1(c.command)); });
    person.stop();
    framework::MessageSeam::Install(std::make_unique<framework::ScriptedMessages>());
    framework::ModalSeam::Install(std::make_unique<framework::ScriptedModal>());
    framework::ChooserSeam::Install(std::make_unique<framework::ScriptedChooser>());
    Settle();

    QStringList expected;
    if (c.storedInFront) expected.append(QStringLiteral("Do you want to save the changes to Study?"));
    expected.append("Do you want to save the changes to " + newTitle + "?");
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(chooserLeft, QLatin1String(c.answer) == QLatin1String("btnSave"));
    EXPECT_TRUE(framework::TestSystem().Calls().isEmpty()) << "the program ended";
    EXPECT_FALSE(app().Quitting());

    // The new questionnaire stays, unsaved, with its folder; a stored one asked
    // before it was closed unsaved, one behind it was left as it was.
    EXPECT_TRUE(temporary.Exists()) << "the new questionnaire's folder is gone";
    QList<QuestionnaireEditor*> open{&untitled};
    if (stored != nullptr && !c.storedInFront) open.append(stored);
    ASSERT_EQ(app().EditorWindows(), open);
    EXPECT_EQ(untitled.Title(), newTitle);
    EXPECT_TRUE(untitled.isVisible());
    EXPECT_TRUE(untitled.MyDoc->Dirty);
    // The author goes on there with the keyboard.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&untitled, 1000)) << "the keyboard is no window's";
    if (stored != nullptr && !c.storedInFront) {
        EXPECT_TRUE(stored->isVisible());
        EXPECT_TRUE(stored->MyDoc->Dirty);
    }
    EXPECT_FALSE(ReadBytes(storedFolder.Child("form.qdx")).contains(kChangedTitle.toUtf8()));

    const QList<QuestionnaireEditor*> left = app().EditorWindows();
    for (QuestionnaireEditor* editor : left) {
        dynamic_cast<wndOverview*>(editor)->MyDoc->Dirty = false;
        app().CloseEditorWindow(editor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Editor, SaveOfANewOneCancelledOnLeaving,
    ::testing::Values(LeavingCase{.name = "QuitAskingItAfterAStoredOneThatIsNotSaved", .stored = true, .storedInFront = true},
                      LeavingCase{.name = "QuitAskingItBeforeAStoredOne", .stored = true},
                      LeavingCase{.name = "QuitWithItAlone"},
                      LeavingCase{.name = "QuitCancelledAtItAfterAStoredOne", .stored = true, .storedInFront = true,
                                  .answer = "btnCancel"},
                      LeavingCase{.name = "CloseWindow", .command = "FileCloseWindow", .stored = true}),
    [](const ::testing::TestParamInfo<LeavingCase>& info) { return std::string(info.param.name); });

TEST_F(EditorWindowTest, TheWindowMenuEntryComesAndGoesWithTheWindow) {
    wndOverview& doc = Open(MakeStored(QStringLiteral("Doc"), QStringLiteral("A")));
    wndOverview& other = Open(MakeStored(QStringLiteral("Other"), QStringLiteral("B")));
    ASSERT_EQ(MenuEntries(), (QStringList{"Doc", "Other"}));

    // Choosing an entry brings its window to the front.
    const int docEntry = app().DocumentsMenu[0]->Index();
    QuandrixApp::MenuBar().Dispatcher().Dispatch(&other, *QuandrixApp::MenuBar().FindItem("DocumentMenuItem", docEntry));
    EXPECT_EQ(&Front(), &doc);

    // Close Window closes the window it is chosen in, and that one only.
    EXPECT_TRUE(Choose(other, "FileCloseWindow"));
    Settle();
    EXPECT_EQ(MenuEntries(), QStringList{"Doc"});
    ASSERT_EQ(app().EditorWindows().size(), 1);
    EXPECT_EQ(app().EditorWindows().first(), &doc);
    EXPECT_TRUE(doc.isVisible());
    EXPECT_FALSE(app().Quitting());
}

} // namespace
