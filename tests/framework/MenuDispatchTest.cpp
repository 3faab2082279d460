/*
 * Tests MenuDispatcher, reached through a MenuBar's Dispatcher(), which routes a chosen entry to
 * handlers bound by entry name. The front window's bindings are asked first, then the
 * application's. Each handler returns whether it handled the command, and that answer decides
 * whether the application is asked and what Dispatch returns. The dispatcher also runs the
 * enabling pass and matches keyboard shortcuts against enabled entries. The fixture's model gives
 * FileRun and TestAll the same Cmd+R, marks FileQuit with the Quit role and holds a two-member
 * Kind array. TestSystem records the quit that an unhandled Quit entry causes.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <memory>

#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/SystemSeam.h"
#include "framework/TestSeams.h"
#include "support/TestSupport.h"

using namespace framework;

namespace {
constexpr int kMenuOfBar = -2; // in the tables: look the name up among the menus
}

namespace {

// File (Open Cmd+O, Run Cmd+R, separator, Quit), Tools (Test All Cmd+R AE,
// Add > Kind[0..1], Print Cmd+P AE).
class MenuDispatchTest : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        MenuItem* file = bar.Append(std::make_unique<MenuItem>("FileMenu", "File"));
        file->Append(std::make_unique<MenuItem>("FileOpen", "Open", "Cmd+O"));
        file->Append(std::make_unique<MenuItem>("FileRun", "Run", "Cmd+R"));
        file->Append(std::make_unique<MenuItem>("Sep", "-"));
        // MenuRole::Quit makes FileQuit quit through the system seam when no handler takes it.
        file->Append(std::make_unique<MenuItem>("FileQuit", "Quit", "Cmd+Q", true, kNoMenuIndex, MenuRole::Quit));
        MenuItem* tools = bar.Append(std::make_unique<MenuItem>("ToolsMenu", "Tools"));
        // TestAll shares Cmd+R with FileRun, which is the case the shortcut test resolves.
        tools->Append(std::make_unique<MenuItem>("TestAll", "Test All", "Cmd+R", true));
        MenuItem* add = tools->Append(std::make_unique<MenuItem>("Add", "Add"));
        add->Append(std::make_unique<MenuItem>("Kind", "Text", "", false, 0));
        add->Append(std::make_unique<MenuItem>("Kind", "Picture", "", false, 1));
        tools->Append(std::make_unique<MenuItem>("Print", "Print", "Cmd+P", true));
    }

    MenuBindings& App() { return bar.Dispatcher().Application(); }
    MenuBindings& Win() { return bar.Dispatcher().Window(&window); }
    // A handler that logs "who name index" and answers answer.
    MenuHandler Logger(const QString& who, const QString& name, bool answer) {
        return [this, who, name, answer](int index) {
            log << who + ' ' + name + ' ' + QString::number(index);
            return answer;
        };
    }

    MenuBar bar;
    QWidget window;
    QStringList log;
};

} // namespace

TEST_F(MenuDispatchTest, ACommandGoesToTheFrontWindowFirstThenToTheApplication) {
    enum Binding { None, Handles, Declines };
    struct Case {
        Binding window;
        Binding app;
        QStringList expectedLog;
        bool handled;
    };
    // The application is asked only when the window has no binding or its handler declines.
    // Dispatch returns true if any handler asked returned true.
    const Case cases[] = {
        {Handles, Handles, {"win FileOpen -1"}, true},
        {Handles, None, {"win FileOpen -1"}, true},
        {Declines, Handles, {"win FileOpen -1", "app FileOpen -1"}, true},
        {Declines, Declines, {"win FileOpen -1", "app FileOpen -1"}, false},
        {None, Declines, {"app FileOpen -1"}, false},
        {None, Handles, {"app FileOpen -1"}, true},
        {None, None, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.window << ", application " << c.app);
        MenuBar fresh; // bindings are per bar
        MenuItem* open = fresh.Append(std::make_unique<MenuItem>("FileOpen", "Open"));
        log.clear();
        // The window binds "fileopen" while the entry is "FileOpen", so names are matched without
        // regard to case.
        if (c.window != None) fresh.Dispatcher().Window(&window).Bind("fileopen", Logger("win", "FileOpen", c.window == Handles));
        if (c.app != None) fresh.Dispatcher().Application().Bind("FileOpen", Logger("app", "FileOpen", c.app == Handles));
        EXPECT_EQ(fresh.Dispatcher().Dispatch(&window, *open), c.handled);
        EXPECT_EQ(log, c.expectedLog);
    }
}

TEST_F(MenuDispatchTest, OtherWindowsBindingsAndDestroyedWindowsAreNotAsked) {
    auto other = std::make_unique<QWidget>();
    // Bindings of another window are not asked when this window or no window is in front.
    bar.Dispatcher().Window(other.get()).Bind("FileOpen", Logger("other", "FileOpen", true));
    App().Bind("FileOpen", Logger("app", "FileOpen", true));
    MenuItem& open = *bar.FindItem("FileOpen");
    EXPECT_TRUE(bar.Dispatcher().Dispatch(&window, open));
    EXPECT_TRUE(bar.Dispatcher().Dispatch(nullptr, open)); // no front window
    EXPECT_EQ(log, QStringList({"app FileOpen -1", "app FileOpen -1"}));

    // A child widget stands for its window.
    QWidget* child = new QWidget(other.get());
    log.clear();
    bar.Dispatcher().Dispatch(child, open);
    EXPECT_EQ(log, QStringList({"other FileOpen -1"}));

    // The child counts as having bindings through its window. Destroying that window drops its
    // bindings.
    EXPECT_TRUE(bar.Dispatcher().HasWindowBindings(child));
    EXPECT_EQ(bar.Dispatcher().WindowBindingsCount(), 1);
    other.reset();
    EXPECT_EQ(bar.Dispatcher().WindowBindingsCount(), 0);
    Win().Unbind("FileOpen");
    Win().Bind("FileOpen", Logger("win", "FileOpen", true));
    // Unbind matches the name without case too, so "FILEOPEN" removes the FileOpen binding.
    Win().Unbind("FILEOPEN");
    Win().Bind("FileOpen", nullptr); // an empty handler binds nothing
    EXPECT_FALSE(Win().Binds("FileOpen"));
    log.clear();
    bar.Dispatcher().Dispatch(&window, open);
    EXPECT_EQ(log, QStringList({"app FileOpen -1"}));
}

TEST_F(MenuDispatchTest, ArrayMembersShareOneHandlerThatGetsTheIndex) {
    App().Bind("Kind", Logger("app", "Kind", true));
    // One binding serves both Kind members, and the handler tells them apart by the index passed.
    bar.Dispatcher().Dispatch(&window, *bar.FindItem("Kind", 1));
    bar.Dispatcher().Dispatch(&window, *bar.FindItem("Kind", 0));
    EXPECT_EQ(log, QStringList({"app Kind 1", "app Kind 0"}));
}

TEST_F(MenuDispatchTest, AnUnansweredQuitEntryQuitsAndAnAnsweredOneDoesNot) {
    // No handler takes FileQuit, so the dispatcher quits through the system seam and reports the
    // command as handled.
    EXPECT_TRUE(bar.Dispatcher().Dispatch(&window, *bar.FindItem("FileQuit")));
    EXPECT_EQ(TestSystem().Calls(), QStringList({"Quit"}));
    TestSystem().ClearCalls();
    EXPECT_FALSE(bar.Dispatcher().Dispatch(&window, *bar.FindItem("FileRun"))); // an ordinary entry does nothing
    Win().Bind("FileQuit", Logger("win", "FileQuit", true));
    // Once a handler takes FileQuit, no quit is made.
    bar.Dispatcher().Dispatch(&window, *bar.FindItem("FileQuit"));
    EXPECT_TRUE(TestSystem().Calls().isEmpty());
    EXPECT_EQ(log, QStringList({"win FileQuit -1"}));
}

TEST_F(MenuDispatchTest, TheEnablingPassSetsAutoEnableThenAsksTheFrontWindowThenTheApplication) {
    // Every entry starts opposite to what the pass sets first, so each result below shows the pass
    // at work.
    for (MenuItem* item : bar.AllItems()) item->SetEnabled(!item->AutoEnable()); // the opposite of the pass's start
    bar.Menu("ToolsMenu")->SetEnabled(false);
    QWidget* seenByApp = nullptr;
    // The window's enabler runs after AutoEnable has been applied and before the application's
    // enabler. Both are given the front window.
    Win().SetEnabler([&](QWidget* front) {
        log << "win";
        EXPECT_EQ(front, &window);
        EXPECT_FALSE(bar.FindItem("FileOpen")->Enabled()); // already disabled by the pass
        bar.FindItem("FileOpen")->SetEnabled(true);
        bar.FindItem("Kind", 1)->SetEnabled(true);
    });
    App().SetEnabler([&](QWidget* front) {
        log << "app";
        seenByApp = front;
        EXPECT_TRUE(bar.FindItem("FileOpen")->Enabled()); // after the window's
        bar.FindItem("Print")->SetEnabled(false);
    });
    bar.Dispatcher().UpdateEnabling(&window);
    EXPECT_EQ(log, QStringList({"win", "app"}));
    EXPECT_EQ(seenByApp, &window);

    struct Expect {
        const char* name;
        int index;
        bool enabled;
    };
    const Expect expected[] = {
        {"FileMenu", kMenuOfBar, true}, // menus of the bar are left alone
        {"ToolsMenu", kMenuOfBar, false},
        {"FileOpen", kNoMenuIndex, true},   // enabled by the window
        {"FileRun", kNoMenuIndex, false},   // no AutoEnable, nobody enables it
        {"FileQuit", kNoMenuIndex, true},   // AutoEnable
        {"TestAll", kNoMenuIndex, true},    // AutoEnable
        {"Print", kNoMenuIndex, false},     // AutoEnable, then disabled by the application
        {"Add", kNoMenuIndex, false},       // a submenu entry is an entry like the others
        {"Kind", 0, false},
        {"Kind", 1, true},
    };
    for (const Expect& e : expected) {
        const MenuItem* item = e.index == kMenuOfBar ? bar.Menu(e.name) : bar.FindItem(e.name, e.index);
        ASSERT_NE(item, nullptr) << e.name;
        EXPECT_EQ(item->Enabled(), e.enabled) << e.name << ' ' << e.index;
    }
}

TEST_F(MenuDispatchTest, AShortcutRunsThePassThenExactlyOneHandlerPreferringTheFrontWindowsEntry) {
    const QKeySequence cmdR(Qt::CTRL | Qt::Key_R);
    struct Case {
        const char* what;
        bool windowBindsTestAll;
        bool testAllEnabled; // TestAll has AutoEnable; the application may disable it
        bool runEnabled;
        QString expected; // the one handler that ran, empty for none
    };
    // When TestAll is bound by the window and enabled, it wins the shared Cmd+R. Otherwise
    // FileRun, bound by the application, runs if enabled. Only one handler runs either way.
    const Case cases[] = {
        {"window's entry wins", true, true, true, "win TestAll -1"},
        {"window's entry disabled", true, false, true, "app FileRun -1"},
        {"window binds neither", false, true, true, "app FileRun -1"},
        {"only the window's enabled", true, true, false, "win TestAll -1"},
        {"neither enabled", true, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Each case starts without a window binding for TestAll.
        Win().Unbind("TestAll");
        if (c.windowBindsTestAll) Win().Bind("TestAll", Logger("win", "TestAll", true));
        App().Bind("FileRun", Logger("app", "FileRun", true));
        // The pass runs before the key is matched, so this enabler decides which entries are
        // enabled for the key.
        App().SetEnabler([&](QWidget*) {
            bar.FindItem("FileRun")->SetEnabled(c.runEnabled);
            bar.FindItem("TestAll")->SetEnabled(c.testAllEnabled);
        });
        // ActivateShortcut returns true exactly when a handler ran.
        EXPECT_EQ(bar.Dispatcher().ActivateShortcut(&window, cmdR), !c.expected.isEmpty());
        EXPECT_EQ(log, c.expected.isEmpty() ? QStringList() : QStringList({c.expected}));
    }
}

TEST_F(MenuDispatchTest, AShortcutOfAHiddenOrDisabledEntryOrAnUnknownKeyDoesNothing) {
    App().Bind("FileOpen", Logger("app", "FileOpen", true));
    App().Bind("Print", Logger("app", "Print", true));
    App().SetEnabler([&](QWidget*) { bar.FindItem("FileOpen")->SetEnabled(true); });
    // FileOpen has no AutoEnable: it is enabled by the pass's callback even if disabled before.
    bar.FindItem("FileOpen")->SetEnabled(false);
    EXPECT_TRUE(bar.Dispatcher().ActivateShortcut(&window, QKeySequence(Qt::CTRL | Qt::Key_O)));
    App().SetEnabler(nullptr);
    // Without an enabler, the pass disables FileOpen, which has no AutoEnable, so its shortcut is
    // ignored.
    EXPECT_FALSE(bar.Dispatcher().ActivateShortcut(&window, QKeySequence(Qt::CTRL | Qt::Key_O)));
    bar.Menu("ToolsMenu")->SetVisible(false); // Print is enabled but its menu is hidden
    EXPECT_FALSE(bar.Dispatcher().ActivateShortcut(&window, QKeySequence(Qt::CTRL | Qt::Key_P)));
    // An unbound key and an empty key sequence both match nothing and return false.
    EXPECT_FALSE(bar.Dispatcher().ActivateShortcut(&window, QKeySequence(Qt::CTRL | Qt::Key_K)));
    EXPECT_FALSE(bar.Dispatcher().ActivateShortcut(&window, QKeySequence()));
    EXPECT_EQ(log, QStringList({"app FileOpen -1"}));
}
