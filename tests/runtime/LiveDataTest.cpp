/*
 * Tests the variables monitor that the run window's btnColumns button opens. The fixture builds a
 * page of an iterating section, after which the monitor lists the iteration row's cells as
 * "row.name: value" and then each result as "key: value". It refreshes on a 250 ms tick of the
 * test clock, only while both windows are visible, and only reads the run. The close box destroys
 * the monitor, and the next press makes a new one. Where it first appears is worked out by the
 * static wndDebug::Beside from the screen, the run window's frame and the monitor's size.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <memory>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "framework/Listbox.h"
#include "framework/PushButton.h"
#include "framework/TestSeams.h"
#include "framework/TimerControl.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndDebug.h"
#include "runtime/wndQuestionnaire.h"
#include "support/WindowDriver.h"

using framework::TestClock;
using testsupport::WindowDriver;

using runtest::kCell;
using runtest::kRow;
using runtest::Table;

namespace {


// A test run shown on a document whose first section iterates over two words
// and whose second does not, with the random variable group = A.
class LiveDataTest : public runtest::RunWindowFixture {
protected:
    void SetUp() override {
        RunWindowFixture::SetUp();
        doc = std::make_unique<qDoc>();
        doc->InsertSection(1, std::make_shared<qSection>(doc.get()));
        doc->Settings->SetValue("RandomVariables", "group" + kCell + "A,1");
        const framework::DictionaryPtr s = doc->Sections[0]->GetSettings();
        s->SetValue("Iterate", "TRUE");
        s->SetValue("NumberOfIterations", "2");
        s->SetValue("IterationOrder", "In Order");
        s->SetValue("IterationOrderColumn", "order");
        s->SetValue("IterationData", "word" + kRow + "apple" + kRow + "pear");
        OpenWindow();
        // Both page timers are switched off, so the clock advances in these tests leave the page's
        // own timers idle.
        window->EventTimer->SetMode(framework::TimerMode::Off);
        window->ButtonPrimer->SetMode(framework::TimerMode::Off);
        Build(0, 0);
        window->Show();
    }
    void TearDown() override {
        // The monitor lives apart from the run window, so it is deleted here and each test starts
        // without one.
        if (wndDebug::IsOpen()) delete wndDebug::Instance();
        window.reset();
        doc->Close();
        RunWindowFixture::TearDown();
    }

    void Build(int section, int iteration) {
        window->Run().StartAt(section);
        window->BuildSection(iteration);
    }
    // The monitor's rows as "key: value".
    static QStringList Listed() {
        framework::Listbox& list = *wndDebug::Instance()->lstVars;
        QStringList rows;
        for (int r = 0; r < list.ListCount(); ++r) rows << list.Cell(r, 0) + ": " + list.Cell(r, 1);
        return rows;
    }
    // The results and the iteration row as text.
    QString Watched() const {
        QStringList entries;
        // The iteration row can be null, as it is for the second section, so each dictionary is
        // checked before it is read.
        for (const framework::DictionaryPtr& d : {window->Run().Results(), window->Run().MySection()->iterationRow()})
            if (d)
                for (int i = 0; i < d->Count(); ++i) entries << d->Key(i) + "=" + d->ValueAt(i);
        return entries.join("|");
    }
};

} // namespace

TEST_F(LiveDataTest, TheListFollowsTheResultsFourTimesASecondAndChangesNothing) {
    WindowDriver(*window).Push("btnColumns");
    ASSERT_TRUE(wndDebug::IsOpen());
    EXPECT_EQ(wndDebug::Instance()->Title(), "Variables");
    EXPECT_EQ(wndDebug::Instance()->lstVars->Heading(1), "Value");
    // Filled at once: the row's cells, then the results.
    EXPECT_EQ(Listed(), (QStringList{"row.word: apple", "group: A", "order: 0,1"}));

    // The monitor shows only the text after a result's first '=': "Text=a=b" lists as "a=b", and a
    // value with no '=' lists as empty. "GROUP" updates the existing "group" entry in place, so
    // the key's letter case is ignored.
    window->Run().Results()->SetValue("q1", "Text=a=b");
    window->Run().Results()->SetValue("plain", "no equals sign");
    window->Run().Results()->SetValue("GROUP", "RANDOM=B");
    // 249 ms is one short of a tick, so the list is unchanged. The one further millisecond makes
    // 250 and brings the refresh.
    TestClock().AdvanceMilliseconds(249);
    EXPECT_EQ(Listed(), (QStringList{"row.word: apple", "group: A", "order: 0,1"}));
    TestClock().AdvanceMilliseconds(1);
    EXPECT_EQ(Listed(), (QStringList{"row.word: apple", "group: B", "order: 0,1", "q1: a=b", "plain: "}));

    // The next iteration rewrites its cell in place; a section without a row
    // leaves the last cell listed.
    Build(0, 1);
    TestClock().AdvanceMilliseconds(250);
    EXPECT_EQ(Listed().first(), "row.word: pear");
    // The second section has no iteration row, yet the refreshed list keeps "row.word: pear" from
    // the first section's last build. "=1" lists as "1".
    Build(1, 0);
    window->Run().Results()->SetValue("late", "=1");
    TestClock().AdvanceMilliseconds(250);
    EXPECT_EQ(Listed(), (QStringList{"row.word: pear", "group: B", "order: 0,1", "q1: a=b", "plain: ", "late: 1"}));
    EXPECT_EQ(Listed().filter("row.").size(), 1);

    // Only read: the results, the row and the page stay as the run left them.
    Build(0, 0);
    const QString before = Watched();
    const int controls = window->ControlCount();
    // 1000 ms is four refreshes, and afterwards the results, the row, the page's control count and
    // the current section must all be as they were.
    TestClock().AdvanceMilliseconds(1000);
    EXPECT_EQ(Watched(), before);
    EXPECT_EQ(window->ControlCount(), controls);
    EXPECT_EQ(window->Run().CurrentSection(), 0);
}

TEST_F(LiveDataTest, NothingIsRefreshedWhileEitherWindowIsHiddenAndTheRunsEndHidesTheMonitor) {
    WindowDriver(*window).Push("btnColumns");
    struct Case {
        const char* hidden;
        std::function<void(bool)> show;
    };
    const Case cases[] = {
        {"run window", [this](bool on) { window->setVisible(on); }},
        {"monitor", [](bool on) { wndDebug::Instance()->setVisible(on); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        const QStringList shown = Listed();
        // With either window hidden, 500 ms (two ticks) passes without a refresh. Even after the
        // window is shown again, the list stays stale until the next 250 ms tick adds the one new
        // key.
        c.show(false);
        window->Run().Results()->SetValue(QStringLiteral("k%1").arg(++n), "=x");
        TestClock().AdvanceMilliseconds(500);
        c.show(true);
        EXPECT_EQ(Listed(), shown);
        TestClock().AdvanceMilliseconds(250);
        EXPECT_EQ(Listed().size(), shown.size() + 1);
    }
    // A second press starts the list afresh.
    window->Run().Results()->Remove("k1");
    WindowDriver(*window).Push("btnColumns");
    EXPECT_EQ(Listed(), (QStringList{"row.word: apple", "group: A", "order: 0,1", "k2: x"}));

    window->Run().Done();
    EXPECT_FALSE(wndDebug::Instance()->isVisible());
}

TEST_F(LiveDataTest, TheCloseBoxDestroysTheMonitorAndTheNextPressMakesANewOne) {
    WindowDriver(*window).Push("btnColumns");
    wndDebug* first = wndDebug::Instance();
    WindowDriver(*first).CloseBox();
    EXPECT_FALSE(wndDebug::IsOpen());
    // The close box reports the monitor closed at once. Flushing the deferred deletes makes sure
    // the first monitor is really destroyed before the next press makes a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WindowDriver(*window).Push("btnColumns");
    ASSERT_TRUE(wndDebug::IsOpen());
    EXPECT_TRUE(wndDebug::Instance()->isVisible());
    // Three rows: row.word, group and order.
    EXPECT_EQ(Listed().size(), 3);
}

// Beside a test run the monitor covers none of the run window, whose page the
// author watches: right of it, else left of it, else the two moved together;
// on a screen too narrow for both it keeps to the screen's right edge.
TEST(LiveDataPlacementTest, TheMonitorStandsBesideTheRunWindowNeverOnIt) {
    struct Case {
        const char* name;
        QRect screen;
        QRect run;
        QPoint monitor;
        QPoint runAfter;
    };
    const QSize monitor(204, 245);
    // With a 204 x 245 monitor: in the first case the run spans 240..1040, so the monitor goes at
    // x 1040 (1244 <= 1280). In the second case the run's right edge is 1270, so the monitor goes
    // left, at 470 - 204 = 266. On the 1024-wide screen neither side fits, so the run moves to x
    // 10 and the monitor to 10 + 800 = 810. When the run sits low, the monitor's top is 1024 - 245
    // = 779. On the 800-wide screen it is 800 - 204 = 596.
    const Case cases[] = {
        {"room on the right", {0, 0, 1280, 1024}, {240, 200, 800, 626}, {1040, 200}, {240, 200}},
        {"room on the left only", {0, 0, 1280, 1024}, {470, 100, 800, 626}, {266, 100}, {470, 100}},
        {"centred on 1024 wide: both move", {0, 0, 1024, 768}, {112, 71, 800, 626}, {810, 71}, {10, 71}},
        {"a second screen", {1280, 0, 1920, 1080}, {1840, 227, 800, 626}, {2640, 227}, {1840, 227}},
        {"low on the screen: top kept on it", {0, 0, 1280, 1024}, {0, 900, 800, 626}, {800, 779}, {0, 900}},
        {"too narrow for both", {0, 0, 800, 800}, {0, 87, 800, 626}, {596, 87}, {0, 87}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wndDebug::Placement placed = wndDebug::Beside(c.screen, c.run, monitor);
        EXPECT_EQ(placed.monitor, c.monitor);
        EXPECT_EQ(placed.run, c.runAfter);
        const QRect monitorFrame(placed.monitor, monitor);
        EXPECT_TRUE(c.screen.contains(monitorFrame)) << "on the screen";
        // Not overlapping the run is only required when the two frames fit side by side on the
        // screen.
        if (c.run.width() + monitor.width() <= c.screen.width()) {
            EXPECT_FALSE(monitorFrame.intersects(QRect(placed.run, c.run.size()))) << "beside the run";
        }
    }
}
