// The data viewer window: a folder's sessions in its two lists, the export
// marks, the record view's order, the text export through the Data menu, the
// files it could not read, and its opening through the runtime's View Data.

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QScreen>
#include <functional>
#include <iostream>

#include "dialogs/DialogScripting.h"
#include "dialogs/ProgramFixture.h"
#include "editor/DataViewList.h"
#include "editor/DataViewModels.h"
#include "editor/wndDataView.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "runtime/RunDriver.h"
#include "support/WriteFailures.h"

namespace {

using dialogtest::ClickCell;
using framework::FolderItem;
using framework::TestChooser;
using framework::TestMessages;
using testsupport::Q;

// Two sessions of age and sex, the second without sex; a value with a stored
// line break.
const QByteArray kFirst = "Columns:\tage\tsex\rChoices:\t\t\rValues:\t31\tf\\nx\r";
const QByteArray kSecond = "Columns:\tage\rChoices:\t\rValues:\t45\r";

class DataViewWindowTest : public dialogtest::ProgramTest {
protected:
    void TearDown() override {
        wndDataView::LoadProgressForTesting = {};
        DeleteViewers();
        ProgramTest::TearDown();
    }

    FolderItem Data() const { return Root().Child(QStringLiteral("Data")); }
    void Put(const char* name, const QByteArray& bytes) const { WriteBytes(Data().Child(Q(name)), bytes); }

    // A viewer on the Data folder holding a.txt and b.txt.
    wndDataView& Viewer() {
        Put("a.txt", kFirst);
        Put("b.txt", kSecond);
        return Open();
    }
    wndDataView& Open() {
        auto* viewer = new wndDataView();
        viewer->DataFolder = Data();
        viewer->LoadData(false);
        return *viewer;
    }

    static QList<wndDataView*> Viewers() {
        QList<wndDataView*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = dynamic_cast<wndDataView*>(w)) found.append(viewer);
        return found;
    }
    static void DeleteViewers() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qDeleteAll(Viewers());
    }

    // A list's cells, a row a line, the cells of a row joined by "|".
    static QStringList Rows(const QAbstractItemModel& model) {
        QStringList rows;
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QStringList Rows(const DataViewList& list) { return Rows(*list.model()); }

    static int RowOf(const wndDataView& viewer, const QString& name) {
        const QAbstractItemModel& model = *viewer.RecordView()->model();
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.index(r, 0).data().toString() == name) return r;
        return -1;
    }

    static bool Dispatch(wndDataView* front, const QString& name) {
        framework::MenuItem* item = QuandrixApp::MenuBar().FindItem(name);
        return item != nullptr && QuandrixApp::MenuBar().Dispatcher().Dispatch(front, *item);
    }

    // The bytes an export through the menu writes ("" when nothing is written).
    QByteArray Export(wndDataView& viewer, const QString& command = QStringLiteral("ExportText")) {
        const FolderItem out = Root().Child(QStringLiteral("out.txt"));
        QFile::remove(out.Path());
        TestChooser().QueueSaveFile(out);
        EXPECT_TRUE(Dispatch(&viewer, command));
        return out.Exists() ? ReadBytes(out) : QByteArray();
    }

    static QStringList Headings() {
        QStringList out;
        for (const auto& r : TestMessages().Requests()) out << r.heading;
        return out;
    }
};

TEST_F(DataViewWindowTest, LoadingFillsBothListsAndShowsTheFirstSession) {
    Put("c.txt", QByteArray("x\r\0\r", 4)); // skipped: not text
    Put("notes", "x\ty\r1\t2");              // not a session file's name
    wndDataView& viewer = Viewer();
    viewer.Show();
    EXPECT_EQ(viewer.windowTitle(), "Data View");
    EXPECT_EQ(viewer.Content()->size(), QSize(512, 384));
    EXPECT_EQ(viewer.RecordView()->geometry(), QRect(20, 167, 472, 197));
    const QStringList sessions = Rows(*viewer.SessionList());
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_TRUE(sessions[0].endsWith("|a.txt")) << sessions[0].toStdString();
    EXPECT_FALSE(sessions[0].startsWith("|")); // a date
    EXPECT_TRUE(sessions[1].endsWith("|b.txt"));
    EXPECT_EQ(viewer.SessionList()->ListIndex(), 0);
    EXPECT_EQ(Rows(*viewer.RecordView()), (QStringList{"Session File|a.txt|x|0", "age|31|x|1", "sex|f\\nx|x|2"}));
    EXPECT_EQ(viewer.Export(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(viewer.RecordView()->isColumnHidden(RecordModel::kIndexColumn));
    EXPECT_EQ(viewer.RecordView()->columnWidth(RecordModel::kExportColumn), 60);
    EXPECT_TRUE(viewer.RecordView()->model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    // The one file that could not be taken is named, with why.
    ASSERT_EQ(TestMessages().Requests().size(), 1);
    EXPECT_EQ(TestMessages().Requests()[0].heading, "Some Files Not Read");
    EXPECT_TRUE(TestMessages().Requests()[0].message.contains("c.txt: ")) << TestMessages().Requests()[0].message.toStdString();

    viewer.SessionList()->SetListIndex(1);
    EXPECT_EQ(Rows(*viewer.RecordView()), (QStringList{"Session File|b.txt|x|0", "age|45|x|1", "sex||x|2"}));
    // Deselecting keeps the session shown.
    viewer.SessionList()->SetListIndex(-1);
    EXPECT_EQ(Rows(*viewer.RecordView()).first(), "Session File|b.txt|x|0");
}

TEST_F(DataViewWindowTest, ExportWritesTheMarkedColumnsInTheRecordViewsOrder) {
    struct Case {
        const char* what;
        std::function<void(wndDataView&)> act;
        QByteArray expected;  // "" : nothing is written, "Nothing To Export" is shown
    };
    auto toggle = [](const char* name) {
        return [name](wndDataView& v) { v.RecordView_CellClick(RowOf(v, Q(name)), RecordModel::kExportColumn); };
    };
    const std::vector<Case> cases = {
        {"as loaded", [](wndDataView&) {}, "Session File\tage\tsex\r\na.txt\t31\tf\\nx\r\nb.txt\t45\t\r\n"},
        {"without Session File", toggle("Session File"), "age\tsex\r\n31\tf\\nx\r\n45\t\r\n"},
        {"age cleared, then the second session shown",
         [&](wndDataView& v) {
             toggle("age")(v);
             v.SessionList()->SetListIndex(1);
             EXPECT_EQ(v.RecordView()->model()->index(1, RecordModel::kExportColumn).data().toString(), "");
         },
         "Session File\tsex\r\na.txt\tf\\nx\r\nb.txt\t\r\n"},
        {"sex dragged above age",
         [](wndDataView& v) { EXPECT_TRUE(v.RecordView()->model()->moveRow({}, 2, {}, 1)); },
         "Session File\tsex\tage\r\na.txt\tf\\nx\t31\r\nb.txt\t\t45\r\n"},
        {"moved, then another session restores the order",
         [](wndDataView& v) {
             v.RecordView()->model()->moveRow({}, 0, {}, 3);
             v.SessionList()->SetListIndex(1);
         },
         "Session File\tage\tsex\r\na.txt\t31\tf\\nx\r\nb.txt\t45\t\r\n"},
        {"one column", [&](wndDataView& v) { toggle("Session File")(v), toggle("sex")(v); }, "age\r\n31\r\n45\r\n"},
        {"no column",
         [&](wndDataView& v) {
             for (const char* name : {"Session File", "age", "sex"}) toggle(name)(v);
         },
         ""},
        {"a session deselected: its rows still count",
         [&](wndDataView& v) {
             v.RecordView()->model()->moveRow({}, 1, {}, 0);
             v.SessionList()->SetListIndex(-1);
         },
         "age\tSession File\tsex\r\n31\ta.txt\tf\\nx\r\n45\tb.txt\t\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMessages().ClearRecorded();
        TestChooser().Clear();
        DeleteViewers();
        wndDataView& viewer = Viewer();
        c.act(viewer);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(Dispatch(&viewer, "ExportText"));
            EXPECT_TRUE(TestChooser().Requests().isEmpty());
            ASSERT_EQ(TestMessages().Requests().size(), 1);
            EXPECT_EQ(TestMessages().Requests()[0].heading, "Nothing To Export");
            EXPECT_EQ(TestMessages().Requests()[0].message, "There were no columns marked for export.");
            continue;
        }
        EXPECT_EQ(Export(viewer), c.expected);
        QByteArray mac = c.expected;
        mac.replace("\r\n", "\r");
        EXPECT_EQ(Export(viewer, "ExportMacText"), mac);
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
        ASSERT_EQ(TestChooser().Requests().size(), 2);
        EXPECT_EQ(TestChooser().Requests()[0].proposedName, "Untitled.txt");
        EXPECT_EQ(TestChooser().Requests()[0].fileTypes, "text/plain");
    }
}

TEST_F(DataViewWindowTest, CancelledOrFailedSavesWriteNothing) {
    wndDataView& viewer = Viewer();
    TestChooser().QueueCancel(framework::ChooserKind::SaveFile);
    EXPECT_TRUE(Dispatch(&viewer, "ExportText"));
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
    // A file in a folder that does not exist cannot be written; an earlier
    // export keeps its whole content.
    TestChooser().QueueSaveFile(Root().Child("missing").Child("out.txt"));
    EXPECT_TRUE(Dispatch(&viewer, "ExportText"));
    ASSERT_EQ(TestMessages().Requests().size(), 1);
    EXPECT_EQ(TestMessages().Requests()[0].heading, "Exception");
    EXPECT_EQ(TestMessages().Requests()[0].message, "wndDataView.ExportTextFile: problem exporting text to “"
                                                        + Root().Child("missing").Child("out.txt").Path()
                                                        + "”: the folder is no longer there.");
    EXPECT_FALSE(Root().Child("missing").Exists());
}

// The disk fills up, a file-size limit is reached or the folder may not be
// written to while the sessions are exported over an earlier export: the
// author is told which file could not be written and why, and the earlier
// export stays whole.
TEST_F(DataViewWindowTest, AFailedExportSaysWhyAndLeavesTheEarlierFileWhole) {
    wndDataView& viewer = Viewer();
    int places = 0;
    for (const testsupport::WriteFailureCase& failure : testsupport::kWriteFailures) {
        SCOPED_TRACE(failure.name);
        const FolderItem place = Root().Child(QStringLiteral("place%1").arg(++places));
        testsupport::FailingWrites writes(failure.failure, place.Path());
        if (!writes.Ready()) {
            std::cout << "[ SKIPPED  ] " << failure.name << ": " << writes.Why() << "\n";
            continue;
        }
        const FolderItem folder = place.Child("Exports");
        const FolderItem out = folder.Child("out.txt");
        WriteBytes(out, "an earlier export\r\n");
        writes.Fail(folder.Path());
        if (!writes.Ready()) {
            std::cout << "[ SKIPPED  ] " << failure.name << ": " << writes.Why() << "\n";
            continue;
        }
        TestMessages().ClearRecorded();
        TestChooser().QueueSaveFile(out);
        EXPECT_TRUE(Dispatch(&viewer, "ExportText"));
        writes.Restore();

        ASSERT_EQ(TestMessages().Requests().size(), 1);
        EXPECT_EQ(TestMessages().Requests()[0].heading, "Exception");
        EXPECT_EQ(TestMessages().Requests()[0].message,
                  "wndDataView.ExportTextFile: problem exporting text to “" + out.Path() + "”: " + failure.reason + ".");
        EXPECT_EQ(ReadBytes(out), "an earlier export\r\n");
        EXPECT_EQ(Names(folder), QStringList{"out.txt"});
    }
}

TEST_F(DataViewWindowTest, AClickInTheExportColumnTogglesTheMarkWithoutSelecting) {
    wndDataView& viewer = Viewer();
    viewer.Show();
    DataViewList& list = *viewer.RecordView();
    list.SetListIndex(0);
    ClickCell(&list, 1, RecordModel::kExportColumn);
    EXPECT_EQ(viewer.Export(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(list.model()->index(1, RecordModel::kExportColumn).data().toString(), "");
    ClickCell(&list, 1, RecordModel::kExportColumn);
    EXPECT_EQ(viewer.Export(), (std::vector<bool>{true, true, true}));
    // Elsewhere a click selects the row.
    ClickCell(&list, 2, 0);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(viewer.Export(), (std::vector<bool>{true, true, true}));
}

TEST_F(DataViewWindowTest, ExportCommandsAreEnabledOnlyWhileAViewerIsInFront) {
    wndDataView& viewer = Viewer();
    QWidget other;
    auto enabled = [](QWidget* front) {
        QuandrixApp::MenuBar().Dispatcher().UpdateEnabling(front);
        QStringList on;
        for (const char* name : {"ExportData", "ExportText", "ExportMacText"})
            if (QuandrixApp::MenuBar().FindItem(Q(name))->Enabled()) on << Q(name);
        return on;
    };
    EXPECT_EQ(enabled(&viewer), (QStringList{"ExportData", "ExportText", "ExportMacText"}));
    EXPECT_EQ(enabled(&other), QStringList());
    EXPECT_EQ(enabled(nullptr), QStringList());
    // The shortcuts reach the viewer's commands: Ctrl+E with CR LF, Ctrl+Shift+E with CR.
    const FolderItem out = Root().Child(QStringLiteral("out.txt"));
    for (const auto& [keys, lineEnd] : {std::pair{"Ctrl+E", "\r\n"}, std::pair{"Ctrl+Shift+E", "\r"}}) {
        TestChooser().QueueSaveFile(out);
        EXPECT_TRUE(QuandrixApp::MenuBar().Dispatcher().ActivateShortcut(&viewer, QKeySequence(Q(keys))));
        EXPECT_TRUE(ReadBytes(out).endsWith(QByteArray("b.txt\t45\t") + lineEnd)) << keys;
    }
    EXPECT_FALSE(QuandrixApp::MenuBar().Dispatcher().ActivateShortcut(&other, QKeySequence(Q("Ctrl+E"))));
}

// Every session file that can be read is a session, shown and exported, whatever
// its number of values, its line ends or a TAB at the end of a line; an empty
// file is passed over without a word, and only a file that cannot be read is named.
TEST_F(DataViewWindowTest, EverySessionFileIsShownAndExportedAndOnlyUnreadableOnesAreNamed) {
    struct Case {
        const char* what;
        const char* name;
        QByteArray bytes;
        bool completedOnly;        // the toolbar's "View Completed Web Data"
        QStringList record;        // the session's rows in RecordView; none: no session
        QByteArray exported;       // the DOS/Windows export
        const char* named;         // the note names the file, with this reason
    };
    const QList<Case> cases = {
        {"fewer values than names", "s.txt", "Columns:\tage\tsex\tgroup\rChoices:\t\t\t\rValues:\t31\tf\r", false,
         {"Session File|s.txt|x|0", "age|31|x|1", "sex|f|x|2", "group||x|3"},
         "Session File\tage\tsex\tgroup\r\ns.txt\t31\tf\t\r\n", nullptr},
        {"more values than names", "s.txt", "age\tsex\r31\tf\tstray\tmore\r", false,
         {"Session File|s.txt|x|0", "age|31|x|1", "sex|f|x|2"}, "Session File\tage\tsex\r\ns.txt\t31\tf\r\n", nullptr},
        {"no values line", "s.txt", "Columns:\tage\tsex\rChoices:\t\t\r", false,
         {"Session File|s.txt|x|0", "age||x|1", "sex||x|2"}, "Session File\tage\tsex\r\ns.txt\t\t\r\n", nullptr},
        {"CR LF line ends", "s.txt", "Columns:\tage\tsex\r\nChoices:\t\t\r\nValues:\t31\tf\r\n", false,
         {"Session File|s.txt|x|0", "age|31|x|1", "sex|f|x|2"}, "Session File\tage\tsex\r\ns.txt\t31\tf\r\n", nullptr},
        {"a web session with a TAB ending its values", "w_completed.txt", "age\tsex\r\n31\tf\t\r\n", true,
         {"Session File|w_completed.txt|x|0", "age|31|x|1", "sex|f|x|2"},
         "Session File\tage\tsex\r\nw_completed.txt\t31\tf\r\n", nullptr},
        {"a web session with a TAB ending its names", "w_completed.txt", "age\tsex\t\n31\tf\n", true,
         {"Session File|w_completed.txt|x|0", "age|31|x|1", "sex|f|x|2", "||x|3"},
         "Session File\tage\tsex\t\r\nw_completed.txt\t31\tf\t\r\n", nullptr},
        {"an empty file", "s.txt", "", false, {}, "", nullptr},
        {"a file that is not text", "s.txt", QByteArray("age\r3\0\r", 7), false, {}, "", "s.txt: It is not a text file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteViewers();
        TestMessages().ClearRecorded();
        QDir(Data().Path()).removeRecursively();
        Put(c.name, c.bytes);
        QuestionnaireUtils::ViewData(Root(), "Data", c.completedOnly);
        ASSERT_EQ(Viewers().size(), 1);
        wndDataView& viewer = *Viewers().first();
        if (c.named == nullptr) {
            EXPECT_TRUE(TestMessages().Requests().isEmpty()) << Headings().join(", ").toStdString();
        } else {
            ASSERT_EQ(TestMessages().Requests().size(), 1);
            EXPECT_EQ(TestMessages().Requests()[0].heading, "Some Files Not Read");
            EXPECT_TRUE(TestMessages().Requests()[0].message.endsWith(Q(c.named)))
                << TestMessages().Requests()[0].message.toStdString();
        }
        EXPECT_EQ(viewer.SessionList()->model()->rowCount(), c.record.isEmpty() ? 0 : 1);
        EXPECT_EQ(Rows(*viewer.RecordView()), c.record);
        TestMessages().ClearRecorded();
        if (!c.exported.isEmpty()) {
            EXPECT_EQ(Export(viewer), c.exported);
            continue;
        }
        EXPECT_TRUE(Dispatch(&viewer, "ExportText"));
        EXPECT_EQ(Headings(), QStringList{"Nothing To Export"});
    }
}

// A "Test Data" that is a link leads out of the questionnaire's folder, where a
// run would not write: the viewer reads nothing through it and says why.
TEST_F(DataViewWindowTest, ALinkedDataFolderIsNotRead) {
    WriteBytes(Root().Child("elsewhere").Child("a.txt"), kFirst);
    ASSERT_TRUE(QFile::link(Root().Child("elsewhere").Path(), Root().Child("Test Data").Path()));
    QuestionnaireUtils::ViewData(Root(), "Test Data", false);
    ASSERT_EQ(Viewers().size(), 1);
    wndDataView& viewer = *Viewers().first();
    EXPECT_EQ(viewer.SessionList()->model()->rowCount(), 0);
    EXPECT_EQ(viewer.RecordView()->model()->rowCount(), 0);
    ASSERT_EQ(TestMessages().Requests().size(), 1);
    EXPECT_EQ(TestMessages().Requests()[0].kind, framework::MessageKind::Error);
    EXPECT_EQ(TestMessages().Requests()[0].heading, "Data Folder Not Read");
    EXPECT_TRUE(TestMessages().Requests()[0].message.contains("Test Data"));
    EXPECT_TRUE(TestMessages().Requests()[0].message.contains("is a link")) << TestMessages().Requests()[0].message.toStdString();
    EXPECT_EQ(Names(Root().Child("elsewhere")), QStringList{"a.txt"});
}

TEST_F(DataViewWindowTest, SkippedFilesAreNamedInOneMessageWithinBounds) {
    for (int i = 0; i < wndDataView::kSkippedFilesNamed + 5; ++i)
        WriteBytes(Data().Child(QStringLiteral("e%1.txt").arg(i, 2, 10, QLatin1Char('0'))), QByteArray("\0", 1));
    Put("ok.txt", kSecond);
    wndDataView& viewer = Open();
    EXPECT_EQ(viewer.SessionList()->model()->rowCount(), 1);
    ASSERT_EQ(TestMessages().Requests().size(), 1);
    const QString message = TestMessages().Requests()[0].message;
    EXPECT_TRUE(message.contains("These 25 files")) << message.toStdString();
    EXPECT_TRUE(message.contains("e19.txt"));
    EXPECT_FALSE(message.contains("e20.txt"));
    EXPECT_TRUE(message.contains("... and 5 more."));
}

TEST_F(DataViewWindowTest, CancelledLoadingShowsTheSessionsReadSoFar) {
    Put("a.txt", kFirst);
    Put("b.txt", kSecond);
    int calls = 0;
    wndDataView::LoadProgressForTesting = [&](int done, int total) {
        EXPECT_EQ(total, 2);
        EXPECT_EQ(done, ++calls);
        return false;
    };
    wndDataView& viewer = Open();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Rows(*viewer.RecordView()), (QStringList{"Session File|a.txt|x|0", "age|31|x|1", "sex|f\\nx|x|2"}));
    EXPECT_EQ(viewer.SessionList()->model()->rowCount(), 1);
}

TEST_F(DataViewWindowTest, ViewDataOpensANewViewerOnTheFolderEachTime) {
    Put("a.txt", kFirst);
    QuestionnaireUtils::ViewData(Root(), "Data", false);
    QuestionnaireUtils::ViewData(Root(), "Data", false);
    QList<wndDataView*> viewers = Viewers();
    ASSERT_EQ(viewers.size(), 2);
    for (wndDataView* viewer : viewers) {
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->DataFolder, Data());
        EXPECT_EQ(viewer->SessionList()->model()->rowCount(), 1);
    }
    // Through the File menu's View Data, on a chosen folder.
    TestChooser().QueueSelectedFolder(Root());
    app->FileViewData();
    EXPECT_EQ(Viewers().size(), 3);
    // A folder without data opens none.
    QuestionnaireUtils::ViewData(Root(), "Test Data", false);
    EXPECT_EQ(Headings(), QStringList{"No Data Found"});
    EXPECT_EQ(Viewers().size(), 3);
    // Closed, a viewer goes; the others stay, and the program goes on.
    viewers.first()->close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Viewers().size(), 2);
    EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());
    // The last window on screen closed: the program ends as when it quits.
    for (wndDataView* viewer : Viewers()) viewer->close();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(framework::TestSystem().Calls(), QStringList{"Quit"});
}

// The viewers of a questionnaire's test data and of its real data (and of the
// sessions completed online) tell by their titles which data they show, and
// each opens where no other viewer stands.
TEST_F(DataViewWindowTest, EachViewerNamesItsDataAndStandsApart) {
    Put("a.txt", kFirst);
    WriteBytes(Root().Child(QStringLiteral("Test Data")).Child(QStringLiteral("t.txt")), kSecond);
    QuestionnaireUtils::ViewData(Root(), "Test Data", false);
    QuestionnaireUtils::ViewData(Root(), "Data", false);
    QuestionnaireUtils::ViewData(Root(), "Data", true);
    QuestionnaireUtils::ViewData(Root(), "Data", false);
    const QList<wndDataView*> viewers = Viewers();
    ASSERT_EQ(viewers.size(), 4);
    const QString study = Root().Name();
    QStringList titles;
    QList<QPoint> places;
    for (wndDataView* viewer : viewers) {
        titles << viewer->Title();
        EXPECT_FALSE(places.contains(viewer->pos())) << viewer->Title().toStdString();
        places << viewer->pos();
        EXPECT_TRUE(viewer->screen()->availableGeometry().contains(viewer->frameGeometry()));
    }
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Data View: " + study + ", Data", "Data View: " + study + ", Data",
                                   "Data View: " + study + ", Data (completed online)",
                                   "Data View: " + study + ", Test Data"}));
}

// A new viewer goes to the screen's middle, and down and right past every
// place another viewer takes, back to the top left corner where the screen ends.
TEST(DataViewPlacementTest, ANewViewerTakesTheFirstFreePlaceFromTheMiddle) {
    const QRect screen(0, 0, 1024, 768);
    const QSize size(512, 420);
    EXPECT_EQ(wndDataView::PlaceApart(screen, size, {}), QPoint(256, 174));
    EXPECT_EQ(wndDataView::PlaceApart(screen, size, {{256, 174}}), QPoint(280, 198));
    EXPECT_EQ(wndDataView::PlaceApart(screen, size, {{280, 198}, {256, 174}}), QPoint(304, 222));
    // 256 + 24 * 15 + 512 passes the right edge: the top left corner.
    QList<QPoint> cascade;
    for (int i = 0; i < 15; ++i) cascade << QPoint(256 + 24 * i, 174 + 24 * i);
    EXPECT_EQ(wndDataView::PlaceApart(screen, size, cascade), QPoint(0, 0));
    EXPECT_EQ(wndDataView::PlaceApart(QRect(100, 50, 800, 600), size, {}), QPoint(244, 140));
}

} // namespace
