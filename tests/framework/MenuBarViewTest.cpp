/*
 * Tests MenuBarView, which builds a Qt menu bar for one window from a shared MenuBar model and
 * rebuilds it when the model changes. It is tested together with the dispatcher that sends chosen
 * entries and shortcuts to bound handlers. Each window gets its view through MenuBarView::Install,
 * and handlers are bound for one window or for the application through bar.Dispatcher(). Shown
 * renders a bar or a menu as text, so a whole bar is checked with one string comparison. The last
 * test checks that menus, entries and shortcuts removed by a rebuild or a closing window live
 * until the command they delivered has returned.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "framework/MenuBar.h"
#include "framework/MenuBarView.h"
#include "framework/MenuDispatcher.h"
#include "framework/MessageSeam.h"
#include "framework/RuntimeException.h"
#include "framework/ScriptedMessages.h"
#include "support/TestSupport.h"
#include "support/WindowDriver.h"

using namespace framework;

namespace {

// The captions a menu shows, "---" for separators, "(hidden)" before hidden
// entries (which Qt also counts as disabled), "(off)" before disabled ones, a
// submenu's entries in brackets.
QString Shown(const QMenu* menu) {
    QStringList parts;
    // An entry's shortcut appears in its text after a tab, with Cmd written as Ctrl, as the
    // expected strings show.
    for (QAction* action : menu->actions()) {
        QString part = action->isSeparator() ? QStringLiteral("---") : action->text();
        // "(off)" is prepended before "(hidden)", so a hidden entry, which Qt also reports as
        // disabled, reads "(hidden)(off)".
        if (!action->isEnabled()) part.prepend("(off)");
        if (!action->isVisible()) part.prepend("(hidden)");
        // A submenu is rendered by recursion, so nesting shows as nested brackets.
        if (action->menu()) part += " [" + Shown(action->menu()) + "]";
        parts << part;
    }
    return parts.join(", ");
}

QString Shown(const QMenuBar* bar) {
    QStringList parts;
    // Every action of the bar is expected to carry a menu, because each top-level model item here
    // is a menu.
    for (QAction* action : bar->actions()) parts << action->text() + " {" + Shown(action->menu()) + "}";
    return parts.join(" ");
}

// File (Open Cmd+O, separator, Recent > Doc[0]), Edit (Undo Cmd+Z AE).
class MenuBarViewTest : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        MenuItem* file = bar.Append(std::make_unique<MenuItem>("FileMenu", "File"));
        file->Append(std::make_unique<MenuItem>("FileOpen", "Open", "Cmd+O"));
        file->Append(std::make_unique<MenuItem>("Sep", "-"));
        MenuItem* recent = file->Append(std::make_unique<MenuItem>("Recent", "Recent"));
        // The index 0 makes Doc the first member of an array that AddArrayMember extends in the
        // tests below.
        recent->Append(std::make_unique<MenuItem>("Doc", "Documents", "", false, 0));
        MenuItem* edit = bar.Append(std::make_unique<MenuItem>("EditMenu", "Edit"));
        edit->Append(std::make_unique<MenuItem>("EditUndo", "Undo", "Cmd+Z", true));
    }

    // A handler that logs "who index" and handles the command.
    MenuHandler Logger(const QString& who) {
        // The handler returns true, so the command counts as handled and the dispatcher asks no
        // one after it.
        return [this, who](int index) {
            log << who + ' ' + QString::number(index);
            return true;
        };
    }

    MenuBar bar;
    QStringList log;
};

} // namespace

TEST_F(MenuBarViewTest, EveryKindOfWindowShowsTheSharedModelAndFollowsItsChanges) {
    QMainWindow main;
    QWidget withLayout;
    new QVBoxLayout(&withLayout);
    QWidget plain;
    // Install handles three kinds of window. A QMainWindow gets the bar as its menuBar. A widget
    // with a layout gets it as the layout's menu bar. A plain widget gets it as a child placed at
    // the top left and as wide as the widget.
    QMenuBar* bars[] = {MenuBarView::Install(&main, bar)->Widget(), MenuBarView::Install(&withLayout, bar)->Widget(),
                        MenuBarView::Install(&plain, bar)->Widget()};
    EXPECT_EQ(main.menuBar(), bars[0]);
    EXPECT_EQ(withLayout.layout()->menuBar(), bars[1]);
    EXPECT_EQ(bars[2]->parentWidget(), &plain);
    plain.resize(500, 200);
    plain.show();
    EXPECT_EQ(bars[2]->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(bars[2]->width(), 500);

    const QString start = "File {Open\tCtrl+O, ---, Recent [Documents]} Edit {Undo\tCtrl+Z}";
    for (QMenuBar* b : bars) EXPECT_EQ(Shown(b), start);

    bar.FindItem("Doc", 0)->SetVisible(false);
    // The ampersand appears doubled in the action text, so Qt shows it literally instead of taking
    // it as a mnemonic.
    bar.FindItem("FileOpen")->SetText("Open & Go");
    bar.FindItem("FileOpen")->SetEnabled(false);
    bar.FindItem("EditUndo")->SetKeyboardShortcut("Cmd+Shift+U");
    // AddArrayMember puts Form A after Doc 0 in the Recent submenu, and every view picks it up.
    bar.AddArrayMember(std::make_unique<MenuItem>("Doc", "Form A"));
    bar.Menu("EditMenu")->SetEnabled(false); // menus of the bar stay open to the person
    const QString changed =
        "File {(off)Open && Go\tCtrl+O, ---, Recent [(hidden)(off)Documents, Form A]} Edit {Undo\tCtrl+Shift+U}";
    for (QMenuBar* b : bars) EXPECT_EQ(Shown(b), changed);

    // Removing the Recent entry drops its submenu from all three bars.
    bar.FindItem("FileMenu")->Remove(bar.FindItem("Recent"));
    for (QMenuBar* b : bars) EXPECT_EQ(Shown(b), "File {(off)Open && Go\tCtrl+O, ---} Edit {Undo\tCtrl+Shift+U}");
    // ShortcutKeys lists the shortcuts of the entries left, in menu order. Cmd+Shift+U replaced
    // Undo's first shortcut.
    EXPECT_EQ(MenuBarView::Of(&plain)->ShortcutKeys(),
              QList<QKeySequence>({QKeySequence("Ctrl+O"), QKeySequence("Ctrl+Shift+U")}));
}

TEST_F(MenuBarViewTest, InstallingAgainKeepsOneBarAndAnotherModelReplacesIt) {
    QMainWindow window;
    MenuBarView* view = MenuBarView::Install(&window, bar);
    // Installing the same model again returns the existing view and adds no second QMenuBar.
    EXPECT_EQ(MenuBarView::Install(&window, bar), view);
    EXPECT_EQ(MenuBarView::Of(&window), view);
    EXPECT_EQ(window.findChildren<QMenuBar*>().size(), 1);

    MenuBar other;
    other.Append(std::make_unique<MenuItem>("HelpMenu", "Help"))->Append(std::make_unique<MenuItem>("About", "About"));
    // A different model gets a new view, which Of now returns. Changes to the old model no longer
    // reach this window.
    MenuBarView* replaced = MenuBarView::Install(&window, other);
    EXPECT_EQ(MenuBarView::Of(&window), replaced);
    EXPECT_EQ(Shown(window.menuBar()), "Help {About}");
    bar.FindItem("FileOpen")->SetText("Not shown"); // the old model no longer reaches the window
    EXPECT_EQ(Shown(window.menuBar()), "Help {About}");
    EXPECT_EQ(MenuBarView::Of(nullptr), nullptr);
}

TEST_F(MenuBarViewTest, AChosenEntryReachesItsOwnWindowsHandlerWithTheIndex) {
    QMainWindow first, second;
    MenuBarView* firstView = MenuBarView::Install(&first, bar);
    MenuBarView* secondView = MenuBarView::Install(&second, bar);
    // Binding by name covers every member of the Doc array. Handlers get the member's index, here
    // 1 for the added member and 0 for the first. A non-array entry passes -1.
    bar.Dispatcher().Window(&first).Bind("Doc", Logger("first"));
    bar.Dispatcher().Window(&second).Bind("Doc", Logger("second"));
    bar.Dispatcher().Application().Bind("FileOpen", Logger("app"));
    MenuItem* added = bar.AddArrayMember(std::make_unique<MenuItem>("Doc", "Form A"));

    // The action in second's view reaches second's handler even though first has bound the same
    // name.
    secondView->ActionOf(added)->trigger();
    firstView->ActionOf(bar.FindItem("Doc", 0))->trigger();
    firstView->ActionOf(bar.FindItem("FileOpen"))->trigger();
    EXPECT_EQ(log, QStringList({"second 1", "first 0", "app -1"}));
}

TEST_F(MenuBarViewTest, OpeningAMenuRunsTheEnablingPassForItsWindow) {
    QMainWindow first, second;
    MenuBarView* view = MenuBarView::Install(&first, bar);
    MenuBarView::Install(&second, bar);
    QWidget* front = nullptr;
    // The enabler is called with the window whose menu is opening. It runs during the pass and
    // turns Documents on.
    bar.Dispatcher().Window(&first).SetEnabler([&](QWidget* w) {
        front = w;
        bar.FindItem("Doc", 0)->SetEnabled(true);
    });
    bar.FindItem("EditUndo")->SetEnabled(false);
    // Emitting aboutToShow, as Qt does when the File menu opens, runs the pass for first. Entries
    // without AutoEnable, Open and Recent, end disabled, and EditUndo, disabled just before, is
    // enabled again. Both bars show the result because they share the model.
    emit view->ActionOf(bar.Menu("FileMenu"))->menu()->aboutToShow();
    EXPECT_EQ(front, &first);
    EXPECT_EQ(Shown(first.menuBar()), "File {(off)Open\tCtrl+O, ---, (off)Recent [Documents]} Edit {Undo\tCtrl+Z}");
    EXPECT_EQ(Shown(second.menuBar()), Shown(first.menuBar()));
}

TEST_F(MenuBarViewTest, ShortcutsReachOnlyTheActiveWindowWithTheBarAndOnlyEnabledEntries) {
    QMainWindow editor;
    QWidget run; // a full-screen run window shows no menu bar
    MenuBarView::Install(&editor, bar);
    bar.Dispatcher().Window(&editor).Bind("EditUndo", Logger("editor undo"));
    bar.Dispatcher().Application().Bind("FileOpen", Logger("app open"));
    bool openEnabled = true;
    bar.Dispatcher().Application().SetEnabler([&](QWidget*) { bar.FindItem("FileOpen")->SetEnabled(openEnabled); });
    editor.show();
    run.showFullScreen();

    // While the run window is active, neither shortcut reaches a handler, because that window has
    // no bar.
    QApplication::setActiveWindow(&run);
    QTest::keyClick(&run, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&run, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(log.isEmpty());

    QApplication::setActiveWindow(&editor);
    ASSERT_EQ(QApplication::activeWindow(), &editor);
    bar.FindItem("FileOpen")->SetEnabled(false); // the pass before the key enables it again
    QTest::keyClick(&editor, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    // Now the pass leaves FileOpen disabled, so the third key press runs nothing. Undo ran above
    // because the pass enables it.
    openEnabled = false;
    QTest::keyClick(&editor, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(log, QStringList({"app open -1", "editor undo -1"}));
}

TEST_F(MenuBarViewTest, MenusChangedByACommandAreRebuiltAfterTheCommand) {
    QMainWindow window;
    MenuBarView* view = MenuBarView::Install(&window, bar);
    QAction* open = view->ActionOf(bar.FindItem("FileOpen"));
    // The handler changes the model while its own command is being delivered.
    bar.Dispatcher().Application().Bind("FileOpen", [&](int) {
        bar.AddArrayMember(std::make_unique<MenuItem>("Doc", "Form A"));
        bar.FindItem("EditUndo")->SetText("Undo Typing");
        // The action that is delivering this command is still there.
        EXPECT_EQ(view->ActionOf(bar.FindItem("FileOpen")), open);
        return true;
    });
    open->trigger();
    // The rebuild is posted rather than done during the command. Sending the view's posted events
    // carries it out before the check.
    QCoreApplication::sendPostedEvents(view);
    EXPECT_EQ(Shown(window.menuBar()), "File {Open\tCtrl+O, ---, Recent [Documents, Form A]} Edit {Undo Typing\tCtrl+Z}");
}

TEST_F(MenuBarViewTest, AWindowOutlivingItsModelKeepsItsBarWithoutCommands) {
    QMainWindow window;
    auto model = std::make_unique<MenuBar>();
    model->Append(std::make_unique<MenuItem>("FileMenu", "File"))->Append(std::make_unique<MenuItem>("X", "X", "Cmd+X"));
    MenuBarView* view = MenuBarView::Install(&window, *model);
    bool delivered = false;
    model->Dispatcher().Application().Bind("X", [&](int) { return delivered = true; });
    QAction* x = view->ActionOf(model->FindItem("X"));
    const QString shown = Shown(window.menuBar());
    ASSERT_TRUE(shown.startsWith("File {X")) << shown.toStdString();
    x->trigger();
    ASSERT_TRUE(delivered);
    delivered = false;
    // Destroying the model clears the view's Model. The bar keeps the entries it last showed, a
    // triggered entry delivers nothing, and Rebuild leaves the bar as it was.
    model.reset();
    EXPECT_EQ(view->Model(), nullptr);
    x->trigger(); // nothing to deliver to
    view->Rebuild();
    EXPECT_FALSE(delivered);
    EXPECT_EQ(Shown(window.menuBar()), shown);
}

TEST_F(MenuBarViewTest, ExceptionsOfMenuEventsGoToTheEventRunnerNotIntoTheEventLoop) {
    QMainWindow window;
    MenuBarView* view = MenuBarView::Install(&window, bar);
    QStringList reported;
    // The event runner wraps each handler call and each enabling pass that comes from a menu
    // event. This one collects the exception messages instead of letting them escape.
    bar.Dispatcher().SetEventRunner([&](const std::function<void()>& event) {
        try {
            event();
        } catch (const RuntimeException& e) {
            reported << e.Message;
        }
    });
    bar.Dispatcher().Application().Bind("FileOpen", [](int) -> bool { throw RuntimeException("in Open"); });
    // The application enabler throws, so the pass stops after setting AutoEnable. FileOpen, which
    // has no AutoEnable, is left disabled.
    bar.Dispatcher().Application().SetEnabler([](QWidget*) { throw NilObjectException("in the enabling pass"); });
    emit view->ActionOf(bar.Menu("FileMenu"))->menu()->aboutToShow();
    bar.FindItem("FileOpen")->SetEnabled(true); // the failed pass left it disabled
    view->ActionOf(bar.FindItem("FileOpen"))->trigger();
    EXPECT_EQ(reported, QStringList({"in the enabling pass", "in Open"}));

    // Without a runner the exception is logged and dropped.
    bar.Dispatcher().SetEventRunner(nullptr);
    view->ActionOf(bar.FindItem("FileOpen"))->trigger();
    EXPECT_THROW(bar.Dispatcher().Dispatch(&window, *bar.FindItem("FileOpen")), RuntimeException); // direct calls are not wrapped
}

// ---- a command that shows a message while windows come or go

namespace {

// The program's own message window, answered by a person pressing Return once
// it is up; its modal loop runs whatever events are queued meanwhile.
QString ShowMessage() {
    // RealMessages is installed only for this one message. The scripted seam goes back afterwards,
    // so later tests never wait for a person.
    MessageSeam::Install(std::make_unique<RealMessages>());
    // A zero-delay timer fires inside the modal loop of Ask, where the active modal widget is the
    // message window. Return there answers with the OK button.
    QTimer::singleShot(0, [] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        QTest::keyClick(shown, Qt::Key_Return);
    });
    MessageRequest request;
    request.kind = MessageKind::Note;
    request.heading = QStringLiteral("Note");
    request.buttons = {QStringLiteral("OK")};
    const QString answer = MessageSeam::Get().Ask(request);
    MessageSeam::Install(std::make_unique<ScriptedMessages>());
    return answer;
}

} // namespace

// A command chosen from a menu, or by its shortcut, may change the menus or
// close its own window and then show a message, whose modal loop runs queued
// events: the menu and the entry, or the shortcut, that delivered it are still
// there when the command returns (Qt's code goes on using them), and are gone
// once control is back in the event loop.
TEST_F(MenuBarViewTest, WhatDeliveredACommandOutlivesItWhateverItShowsAndGoesAfterwards) {
    struct Case {
        const char* name;
        bool byShortcut;
        bool closesItsWindow;
    };
    const Case cases[] = {
        {"the menus change, chosen with the mouse", false, false},
        {"its window closes, chosen with the mouse", false, true},
        {"the menus change, by its shortcut", true, false},
        {"its window closes, by its shortcut", true, true},
    };
    // The enabler keeps FileOpen enabled, so the shortcut is accepted after the pass that precedes
    // it in each case.
    bar.Dispatcher().Application().SetEnabler([this](QWidget*) { bar.FindItem("FileOpen")->SetEnabled(true); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<QMainWindow>();
        // The QPointer turns null when the window is deleted, including by window.reset inside the
        // handler.
        QPointer<QMainWindow> windowGuard = window.get();
        MenuBarView* view = MenuBarView::Install(window.get(), bar);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        // These pointers watch the menu, entry and shortcut of the current build. The shortcut is
        // found among the window's QShortcut children by its Ctrl+O key.
        QPointer<QMenu> menu = view->ActionOf(bar.Menu("FileMenu"))->menu();
        QPointer<QAction> entry = view->ActionOf(bar.FindItem("FileOpen"));
        QPointer<QShortcut> shortcut;
        for (QShortcut* each : window->findChildren<QShortcut*>())
            if (each->key() == QKeySequence(Qt::CTRL | Qt::Key_O)) shortcut = each;
        ASSERT_FALSE(shortcut.isNull());

        bool delivered = false;
        bool aliveAtReturn = false;
        bar.Dispatcher().Application().Bind("FileOpen", [&](int) {
            delivered = true;
            // Resetting window deletes the window while its own command is still running.
            if (c.closesItsWindow) window.reset();
            else bar.AddArrayMember(std::make_unique<MenuItem>("Doc", "Form A"));
            EXPECT_EQ(ShowMessage(), "OK");
            // This is checked after the message's modal loop has run the queued events, so a
            // deletion there would show up as a null pointer.
            aliveAtReturn = !menu.isNull() && !entry.isNull() && !shortcut.isNull();
            return true;
        });
        if (c.byShortcut) QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        else testsupport::ChooseFromMenuBar(*window, "FileOpen");
        ASSERT_TRUE(delivered);
        EXPECT_TRUE(aliveAtReturn) << "a menu, entry or shortcut was deleted while it delivered its command";

        // Back in the event loop: the old menus and shortcuts go, and a window
        // still open shows the change.
        QCoreApplication::sendPostedEvents();
        // The second call delivers deferred deletions explicitly, so objects released with
        // deleteLater are gone before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(menu.isNull());
        EXPECT_TRUE(entry.isNull());
        EXPECT_TRUE(shortcut.isNull());
        EXPECT_EQ(windowGuard.isNull(), c.closesItsWindow);
        if (!c.closesItsWindow) {
            // Documents shows as off because the pass that came before the command disabled it.
            // Form A is the member the command added.
            EXPECT_TRUE(Shown(window->menuBar()).contains("Recent [(off)Documents, Form A]"))
                << Shown(window->menuBar()).toStdString();
            // The bar is shared by all cases, so the added member is removed and the rebuild
            // flushed before the next case.
            MenuItem* added = bar.FindItem("Doc", 1);
            added->Parent()->Remove(added);
            QCoreApplication::sendPostedEvents();
        }
        // Unbinding lets the next case bind a handler that captures its own window and flags.
        bar.Dispatcher().Application().Unbind("FileOpen");
    }
}
