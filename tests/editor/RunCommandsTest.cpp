// The editor's run, test and data commands: which document, section and mode a
// run gets and where its data land, which folder the data viewer opens, and
// clearing the test data.

#include <QDir>
#include <QFile>

#include <algorithm>
#include <numeric>

#include "document/DocumentFolderFixture.h"
#include "document/StructureFixture.h"
#include "editor/RunCommands.h"
#include "editor/StructureList.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/TestSeams.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/SessionFile.h"
#include "support/ShownDocument.h"
#include "support/WindowDriver.h"

namespace shown = testsupport::shown;

namespace {

using framework::FolderItem;
using framework::TestMessages;
using framework::TestModal;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;

// A document of sections P, Q (with items a and b, shown) and R in a temporary
// folder of its own, shown in a structure list, with the commands over both.
class RunCommandsTest : public documenttest::DocumentFolderTest {
protected:
    // Starts each test from a known state: the fixture's layout is built, the state is taken as
    // the latest undo snapshot, and the change mark is cleared. ExpectDocumentUntouched later
    // compares against exactly this state.
    void SetUp() override {
        DocumentFolderTest::SetUp();
        doc = new qDoc();
        structuretest::Build(*doc, "P Q*:a,b R");
        // Focused nowhere, so the rebuild below selects no row and each case sets its own current
        // row.
        doc->FocusItem(-1, -1);
        shown::UndoSave(*doc);
        // Cleared after the snapshot so the document counts as unchanged; any command that marks
        // it changed then fails ExpectDocumentUntouched.
        doc->Dirty = false;
        host = std::make_unique<QWidget>();
        list = new StructureList(host.get());
        list->SetDocument(doc);
        // Counts every rebuild of the list, so a test can tell whether a command rebuilt it.
        list->Rebuilt = [this] { ++rebuilds; };
        list->UpdateList();
        // Zeroed after the setup's own rebuild, so only the rebuilds that commands cause are
        // counted.
        rebuilds = 0;
        // Made last, over the document and the list as they now stand.
        commands = std::make_unique<RunCommands>(doc, *list);
    }
    // Takes things down in order: the commands first, then the host widget, which as the list's Qt
    // parent deletes the list with it, then the document. The hooks are reset so that a viewer a
    // test installs does not carry into the next test.
    void TearDown() override {
        commands.reset();
        host.reset();
        // A test that nulls the fixture's pointer restores it before it ends, but the guard keeps
        // teardown from closing a null document.
        if (doc != nullptr) doc->Close();
        delete doc;
        RuntimeHooks::Reset();
        DocumentFolderTest::TearDown();
    }

    // Run data and test data are looked up as children of the document's own folder, e.g. "Data"
    // or "Test Data".
    FolderItem Folder(const QString& name) const { return doc->location.Child(name); }

    // The document, its snapshots, its change mark and the list stay as they were.
    void ExpectDocumentUntouched(const QString& layout, qint32 undoMax) {
        // Same structure, same undo count, no change mark and no rebuild: a command that only runs
        // or views must leave all four as they were.
        EXPECT_EQ(structuretest::Layout(*doc), layout);
        EXPECT_EQ(doc->GetUndoMax(), undoMax);
        EXPECT_FALSE(doc->Dirty);
        EXPECT_EQ(rebuilds, 0);
    }

    qDoc* doc = nullptr;
    std::unique_ptr<QWidget> host;
    StructureList* list = nullptr;
    std::unique_ptr<RunCommands> commands;
    int rebuilds = 0;
};

// Valid only inside a script registered for "wndQuestionnaire", where the driven window is that
// class.
wndQuestionnaire& RunOf(WindowDriver& d) { return static_cast<wndQuestionnaire&>(d.Window()); }

// Each case makes a row current, scripts the questionnaire window to record what it was given, and
// calls the command through a member pointer. Rows are P 0, Q 1, a 2, b 3, R 4. For example, row 3
// is item b, so testing its section starts at Q, which is section 1.
TEST_F(RunCommandsTest, RunsGetTheDocumentTheSectionAndTheModeAndWriteIntoTheirFolder) {
    struct Case {
        const char* name;
        void (RunCommands::*command)();
        int row;            // the current row (-1: none); rows: P, Q, a, b, R
        bool test;          // a test run
        int shownSection;   // the section the run starts at
        QString forward;    // the forward button's caption
        QString dataFolder; // where the session file lands
    };
    const Case cases[] = {
        {"test the section of a section row", &RunCommands::TestSection, 4, true, 2, "OK", "Test Data"},
        {"test the section of an item row", &RunCommands::TestSection, 3, true, 1, "OK", "Test Data"},
        {"test all", &RunCommands::TestAll, 4, true, 0, ">>", "Test Data"},
        {"run", &RunCommands::RunQuestionnaire, 1, false, 0, ">>", "Data"},
    };
    // Taken before any run, so every case checks that the runs changed nothing.
    const QString layout = structuretest::Layout(*doc);
    const qint32 undoMax = doc->GetUndoMax();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->SetListIndex(c.row);
        // Seeded with the opposite of the expected values, so a script that never runs fails the
        // checks instead of passing by default.
        bool test = !c.test;
        int shown = -1;
        QString forward;
        qDoc* runDoc = nullptr;
        ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
            test = RunOf(d).testMode();
            shown = RunOf(d).Run().CurrentSection();
            forward = RunOf(d).btnForward->Caption();
            runDoc = RunOf(d).Run().MyDoc();
            // A test run is left through its exit button, while a participant's run is finished
            // with Done. Either way one session file is expected in the case's folder.
            if (test)
                d.Push("btnExit");
            else
                RunOf(d).Run().Done();
        });
        (commands.get()->*c.command)();
        EXPECT_EQ(TestModal().Shown(), QStringList{"wndQuestionnaire"});
        // Cleared so that the next case's check sees only its own window.
        TestModal().Clear();
        // The document in memory, unsaved changes included.
        EXPECT_EQ(runDoc, doc);
        EXPECT_EQ(test, c.test);
        EXPECT_EQ(shown, c.shownSection);
        EXPECT_EQ(forward, c.forward);
        EXPECT_EQ(Names(Folder(c.dataFolder)).size(), 1);
        EXPECT_TRUE(Names(Folder(c.dataFolder)).value(0).endsWith(".txt"));
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
        ExpectDocumentUntouched(layout, undoMax);
        // Removed so the next case counts files from zero; three cases share "Test Data".
        QDir(Folder(c.dataFolder).Path()).removeRecursively();
    }
}

TEST_F(RunCommandsTest, EachRunOfTheOpenDocumentDrawsItsRandomIterationOrdersAfresh) {
    // Four sections over the same sixteen words, each page showing its word.
    // Sixteen, so that two fresh shuffles agree by chance once in 10^13: the
    // same order in two runs is one run reusing another's.
    constexpr int kRows = 16;
    // Replaces P, Q and R with four sections built from the fixture's layout. The loop below gives
    // each one its own iteration settings.
    structuretest::Build(*doc, "Shuffled:-w Drawn:-w Backwards:-w Onwards:-w");
    QStringList table{"Word"};
    // The header "Word" followed by sixteen rows, w0 to w15.
    for (int r = 0; r < kRows; ++r) table.append(QStringLiteral("w%1").arg(r));
    struct Iterating {
        const char* order;
        const char* count;
        const char* column;
    };
    const Iterating iterating[] = {{"Random without Replacement", "16", "shuffled"},
                                   {"Random with Replacement", "8", "drawn"},
                                   {"In Reverse Order", "3", "backwards"},
                                   {"In Order", "3", "onwards"}};
    for (int s = 0; s < 4; ++s) {
        qSection& section = *doc->Sections[s];
        const framework::DictionaryPtr settings = section.GetSettings();
        settings->SetValue("Iterate", "TRUE");
        settings->SetValue("IterationOrder", iterating[s].order);
        settings->SetValue("NumberOfIterations", iterating[s].count);
        settings->SetValue("IterationData", table.join(QChar(5)));
        settings->SetValue("IterationOrderColumn", iterating[s].column);
        section.Items[0]->GetSettings()->SetValue("Text", "<row.Word>");
        // Taken over as opening the document takes them: the orders are drawn.
        section.FromDictionary(settings);
    }
    // Rebuilt because the sections were replaced; row 0 is made current, so TestSection tests the
    // first section, the shuffled one.
    list->UpdateList();
    list->SetListIndex(0);

    struct Run {
        const char* name;
        void (RunCommands::*command)();
        const char* folder;
    };
    const Run runs[] = {{"a participant's run", &RunCommands::RunQuestionnaire, "Data"},
                        {"test all", &RunCommands::TestAll, "Test Data"},
                        {"the next participant's run", &RunCommands::RunQuestionnaire, "Data"},
                        {"a test of the first section", &RunCommands::TestSection, "Test Data"}};
    // One map of session values per run, kept for the pairwise comparison at the end.
    QList<QHash<QString, QString>> recorded;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        // The words the participant saw, section by section.
        QHash<QString, QStringList> seen;
        ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
            wndQuestionnaire& w = RunOf(d);
            // A full run shows 16 + 8 + 3 + 3 = 30 pages, so the bound of 40 only stops a window
            // that never closes.
            for (int page = 0; page < 40 && w.isVisible(); ++page) {
                for (framework::Control* c : w.TempControls)
                    if (auto* label = dynamic_cast<framework::Label*>(c);
                        label != nullptr && label != w.SectionHeading && label->Visible())
                        seen[w.SectionHeading->Text()].append(label->Text().mid(1));
                // A moment over each page, then forward.
                framework::TestClock().Advance(500000);
                d.Push("btnForward");
            }
            // The last forward press must have ended the run within the page bound.
            EXPECT_FALSE(w.isVisible());
        });
        (commands.get()->*run.command)();
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
        const QStringList files = Names(Folder(run.folder));
        ASSERT_EQ(files.size(), 1);
        // Parses the single session file into column names and values before the folder is
        // removed.
        recorded.append(testsupport::SessionValues(ReadBytes(Folder(run.folder).Child(files[0]))));
        QDir(Folder(run.folder).Path()).removeRecursively();

        // The order column holds the rows the run showed, in the order shown.
        const QHash<QString, QString>& columns = recorded.last();
        for (int s = 0; s < 4; ++s) {
            const QString section = doc->Sections[s]->Title;
            const QString column = iterating[s].column;
            // A test of the first section records only that section's order column; the other
            // three columns must be absent.
            if (run.command == &RunCommands::TestSection && s > 0) {
                EXPECT_FALSE(columns.contains(column)) << column.toStdString();
                continue;
            }
            const QStringList order = columns.value(column).split(QLatin1Char(','));
            // A section test shows one page, so only the first row of its order is compared. A
            // full run shows the section's iteration count, e.g. 8 pages for "drawn".
            const int shown = run.command == &RunCommands::TestSection ? 1 : QString(iterating[s].count).toInt();
            EXPECT_EQ(seen.value(section), order.mid(0, shown)) << column.toStdString();
        }
        QList<int> sorted;
        // Every run, the section test included, records a shuffle that holds each of the sixteen
        // rows exactly once.
        for (const QString& row : columns.value("shuffled").split(QLatin1Char(','))) sorted.append(row.toInt());
        std::sort(sorted.begin(), sorted.end());
        QList<int> everyRow(kRows);
        std::iota(everyRow.begin(), everyRow.end(), 0);
        EXPECT_EQ(sorted, everyRow);
        if (run.command != &RunCommands::TestSection) {
            // Eight draws, as NumberOfIterations asks. With three iterations, reverse order
            // records 2,1,0, not the last three of the sixteen rows.
            EXPECT_EQ(columns.value("drawn").split(QLatin1Char(',')).size(), 8);
            // The fixed orders are the same in every run.
            EXPECT_EQ(columns.value("backwards"), "2,1,0");
            EXPECT_EQ(columns.value("onwards"), "0,1,2");
        }
    }
    // No two runs took the random orders of another.
    for (qsizetype a = 0; a < recorded.size(); ++a)
        for (qsizetype b = a + 1; b < recorded.size(); ++b) {
            SCOPED_TRACE(testing::Message() << runs[a].name << " and " << runs[b].name);
            EXPECT_NE(recorded[a].value("shuffled"), recorded[b].value("shuffled"));
            // Only the full runs record "drawn"; the section test has no such column, so its pairs
            // skip that check.
            if (recorded[a].contains("drawn") && recorded[b].contains("drawn"))
                EXPECT_NE(recorded[a].value("drawn"), recorded[b].value("drawn"));
        }
}

// With no row current, no window opens, the author is told, and no "Test Data" folder is made.
TEST_F(RunCommandsTest, TestSectionNeedsASelectedRow) {
    list->SetListIndex(-1);
    commands->TestSection();
    EXPECT_TRUE(TestModal().Shown().isEmpty());
    EXPECT_EQ(TakeMessages(), QStringList{"No Section Selected | You need to select a section to test."});
    EXPECT_FALSE(Folder("Test Data").Exists());

    // The menu offers it for a single section row only.
    struct Case {
        QList<int> rows;
        bool offered;
    };
    // Rows P (0) and R (4) alone are single sections. Item a (2), no row at all, and P with R
    // together are not offered.
    const Case cases[] = {{{}, false}, {{0}, true}, {{4}, true}, {{2}, false}, {{0, 4}, false}};
    for (const Case& c : cases) {
        list->SetListIndex(-1);
        for (int row : c.rows) list->SetSelected(row, true);
        EXPECT_EQ(commands->CanTestSection(), c.offered) << c.rows.size();
    }
}

TEST_F(RunCommandsTest, ARunWithoutADocumentOrSectionsSaysSoAndRunsNothing) {
    structuretest::Build(*doc, "");
    commands->TestAll();
    commands->RunQuestionnaire();
    // The third message shows that the commands see the fixture's pointer being nulled. It is
    // restored so that TearDown still closes and deletes the document.
    qDoc* held = doc;
    doc = nullptr;
    commands->TestAll();
    doc = held;
    EXPECT_TRUE(TestModal().Shown().isEmpty());
    // One message per call, in call order: the empty document for TestAll and for
    // RunQuestionnaire, then the null document.
    EXPECT_EQ(TakeMessages(), QStringList({"Error | QuestionnaireUtils DoQuestionnaire: document has no sections!",
                                           "Error | QuestionnaireUtils DoQuestionnaire: document has no sections!",
                                           "Error | QuestionnaireUtils DoQuestionnaire: nil document."}));
}

TEST_F(RunCommandsTest, TheViewerOpensOnTheDataFolderOrThereIsNone) {
    struct Case {
        const char* name;
        void (RunCommands::*command)();
        QString folder;
        bool completedOnly;
    };
    const Case cases[] = {
        {"test data", &RunCommands::ViewTestData, "Test Data", false},
        {"actual data", &RunCommands::ViewActualData, "Data", false},
        {"completed web data", &RunCommands::ViewCompletedWebData, "Data", true},
    };
    QStringList opened;
    // The hook records the folder it was given, marked when only completed data are asked for, in
    // place of opening a viewer.
    RuntimeHooks::SetDataViewer([&](const FolderItem& folder, bool completedOnly) {
        opened.append(folder.Path() + (completedOnly ? " completed" : ""));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (commands.get()->*c.command)();
        // With no folder yet, the command only reports that there is nothing to view.
        EXPECT_EQ(TakeMessages(), QStringList{"No Data Found | There is no data to view!"});
        ASSERT_TRUE(Folder(c.folder).CreateAsFolder());
        (commands.get()->*c.command)();
        EXPECT_TRUE(TakeMessages().isEmpty());
        EXPECT_EQ(opened, QStringList{Folder(c.folder).Path() + (c.completedOnly ? " completed" : "")});
        opened.clear();
        // Removed because the two "Data" cases would otherwise find the folder already there.
        QDir(Folder(c.folder).Path()).removeRecursively();
    }
    // Takes the current undo count as given; the check is on the layout, the change mark and the
    // rebuilds.
    ExpectDocumentUntouched("P Q*:a,b R", doc->GetUndoMax());
}

// ---- Clear Test Data --------------------------------------------------------------

class ClearDataTest : public RunCommandsTest {
protected:
    // "Test Data" gets two files and a subfolder holding a third file. A real data file is written
    // beside it, and an "outside" folder is made under the root rather than in the document's
    // folder.
    void SetUp() override {
        RunCommandsTest::SetUp();
        WriteBytes(Folder("Test Data").Child("one.txt"), "1");
        WriteBytes(Folder("Test Data").Child("two.txt"), "2");
        WriteBytes(Folder("Test Data").Child("old").Child("three.txt"), "3");
        WriteBytes(Folder("Data").Child("real.txt"), "r");
        WriteBytes(Root().Child("outside").Child("keep.txt"), "k");
    }

    QStringList Trashed() const { return Names(Trash()); }
};

TEST_F(ClearDataTest, TheTestDataGoToTheTrashWithoutAQuestion) {
    const qint32 undoMax = doc->GetUndoMax();
    commands->ClearData();
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_TRUE(Folder("Test Data").IsDirectory());
    EXPECT_TRUE(Names(Folder("Test Data")).isEmpty());
    // The subfolder goes to the trash whole, keeping its file's contents, while the "Test Data"
    // folder itself stays behind, empty.
    EXPECT_EQ(Trashed(), QStringList({"old", "one.txt", "two.txt"}));
    EXPECT_EQ(ReadBytes(Trash().Child("old").Child("three.txt")), "3");
    EXPECT_EQ(Names(Folder("Data")), QStringList{"real.txt"});
    ExpectDocumentUntouched("P Q*:a,b R", undoMax);

    // Chosen again, it finds the folder empty and does nothing.
    commands->ClearData();
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_TRUE(Names(Folder("Test Data")).isEmpty());
}

TEST_F(ClearDataTest, WhatCouldNotGoToTheTrashIsNamedAndStays) {
    // No trash can be made where a file stands in its place.
    WriteBytes(Trash().Parent(), "not a folder");
    commands->ClearData();
    // The names are sorted and joined with "\r", and each entry stays where it was.
    EXPECT_EQ(TakeMessages(), QStringList{"Clear Test Data | These could not be moved to the trash:\rold\rone.txt\rtwo.txt"});
    EXPECT_EQ(Names(Folder("Test Data")), QStringList({"old", "one.txt", "two.txt"}));
}

TEST_F(ClearDataTest, LinksAreNeverFollowedOutOfTheFolder) {
    const FolderItem outside = Root().Child("outside");
    // A link inside goes itself; what it leads to stays.
    ASSERT_TRUE(QFile::link(outside.Path(), Folder("Test Data").Child("to outside").Path()));
    ASSERT_TRUE(QFile::link(outside.Child("keep.txt").Path(), Folder("Test Data").Child("to keep").Path()));
    ASSERT_TRUE(QFile::link(Root().Child("nowhere").Path(), Folder("Test Data").Child("dangling").Path()));
    commands->ClearData();
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_TRUE(Names(Folder("Test Data")).isEmpty());
    // The links leave the folder but are not among the trashed names; the outside folder keeps its
    // file.
    EXPECT_EQ(Trashed(), QStringList({"old", "one.txt", "two.txt"}));
    EXPECT_EQ(Names(outside), QStringList{"keep.txt"});

    // A "Test Data" that is itself a link is not emptied.
    QDir(Folder("Test Data").Path()).removeRecursively();
    ASSERT_TRUE(QFile::link(outside.Path(), Folder("Test Data").Path()));
    commands->ClearData();
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(Names(outside), QStringList{"keep.txt"});

    // Nor is a missing one, or a file of that name.
    QFile::remove(Folder("Test Data").Path());
    commands->ClearData();
    WriteBytes(Folder("Test Data"), "x");
    commands->ClearData();
    EXPECT_TRUE(TakeMessages().isEmpty());
    // A plain file named "Test Data" is neither emptied nor replaced.
    EXPECT_EQ(ReadBytes(Folder("Test Data")), "x");
}

} // namespace
