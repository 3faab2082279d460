// Menu commands that show a message after a window came or went: chosen with
// the mouse from the launcher's or an editor's own menu bar, with the program's
// real message window, whose modal loop runs the events queued meanwhile. The
// menu and the entry that delivered the command are still there when it returns
// (Qt's menu code goes on using them), and the program goes on.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "document/FolderLock.h"
#include "editor/wndOverview.h"
#include "framework/MenuBar.h"
#include "framework/MenuBarView.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "framework/MessageSeam.h"
#include "framework/ScriptedMessages.h"
#include "framework/TestSeams.h"
#include "shell/ShellFixture.h"
#include "shell/ShellWindows.h"
#include "shell/wndLauncher.h"
#include "support/NoPrivateFolder.h"
#include "support/WindowDriver.h"

using framework::FolderItem;

namespace {

// The person at the program's real message window: reads each message as it
// comes up ("heading | message") and answers it with Return.
class PersonAtMessages {
public:
    PersonAtMessages() {
        framework::MessageSeam::Install(std::make_unique<framework::RealMessages>());
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }
    ~PersonAtMessages() { framework::MessageSeam::Install(std::make_unique<framework::ScriptedMessages>()); }

    QStringList Take() { return std::exchange(read_, {}); }

private:
    void Answer() {
        QWidget* shown = QApplication::activeModalWidget();
        if (shown == nullptr || !shown->isVisible()) return;
        QStringList texts;
        for (const QLabel* label : shown->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts << label->text();
        for (const QPlainTextEdit* text : shown->findChildren<QPlainTextEdit*>()) texts << text->toPlainText();
        read_ << texts.join(QStringLiteral(" | "));
        QTest::keyClick(shown, Qt::Key_Return);
    }

    QTimer timer_;
    QStringList read_;
};

class MenuCommandMessagesTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        app_->CreateEditorWindow = []() -> std::unique_ptr<QuestionnaireEditor> { return std::make_unique<wndOverview>(); };
        InstallShellWindows(app());
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents();
        if (wndLauncher::IsOpen()) delete wndLauncher::Instance();
        ShellTest::TearDown();
    }

    wndOverview& Open(const FolderItem& folder) {
        app().OpenDocument(folder);
        return *dynamic_cast<wndOverview*>(app().EditorWindows().first());
    }
};

TEST_F(MenuCommandMessagesTest, TheMenuThatDeliveredACommandOutlivesItsMessageAndTheProgramGoesOn) {
    // The first New of a session shows the launcher.
    app().NewDocument();
    ASSERT_TRUE(wndLauncher::IsOpen());
    wndLauncher* launcher = wndLauncher::Instance();
    const FolderItem damaged = MakeDocumentFolder(QStringLiteral("Damaged"), QByteArray("FORM=encoding\autf8\n\rgarbage\r"));
    const FolderItem empty = Root().Child(QStringLiteral("No Questionnaire"));
    ASSERT_TRUE(empty.CreateAsFolder());
    wndOverview& editor = Open(MakeQuestionnaire(QStringLiteral("Stored")));
    wndOverview& other = Open(MakeQuestionnaire(QStringLiteral("Other")));
    testsupport::NoPrivateFolder noPrivateFolder(Root());
    if (!noPrivateFolder.Ready()) GTEST_SKIP() << noPrivateFolder.Why().toStdString();

    struct Case {
        const char* name;
        QWidget* window;
        const char* entry;
        std::function<void()> before;
        QString message;  // what the message window says first
        int editors;      // editor windows open afterwards
    };
    const Case cases[] = {
        {"the launcher's File > New without a private folder", launcher, "FileNew", [] {},
         "New Questionnaire failed.", 2},
        {"an editor's File > New without a private folder", &editor, "FileNew", [] {}, "New Questionnaire failed.", 2},
        {"File > Open of a damaged questionnaire", &editor, "FileOpen",
         [&] { framework::TestChooser().QueueSelectedFolder(damaged); }, "Damaged questionnaire file.", 3},
        {"File > Open of a folder without form.qdx", launcher, "FileOpen",
         [&] { framework::TestChooser().QueueSelectedFolder(empty); }, "Error", 3},
        {"File > Run of a folder without form.qdx", &other, "FileRun",
         [&] { framework::TestChooser().QueueSelectedFolder(empty); }, "Error", 3},
        {"File > Save As onto a folder open in another window", &editor, "FileSaveAs",
         [&] { framework::TestChooser().QueueFolder(other.DocumentFolder()); }, "Save As refused.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framework::MenuBarView* view = framework::MenuBarView::Of(c.window);
        ASSERT_NE(view, nullptr);
        const framework::MenuItem* entry = QuandrixApp::MenuBar().FindItem(QString::fromLatin1(c.entry));
        QPointer<QMenu> menu = view->ActionOf(entry->Parent())->menu();
        QPointer<QAction> action = view->ActionOf(entry);
        // Whether they are still there when the command returns to the menu.
        bool delivered = false;
        bool aliveAtReturn = false;
        framework::MenuDispatcher& dispatcher = QuandrixApp::MenuBar().Dispatcher();
        dispatcher.SetEventRunner([&](const std::function<void()>& event) {
            app().RunEvent(event);
            delivered = true;
            aliveAtReturn = !menu.isNull() && !action.isNull();
        });
        c.before();
        QStringList read;
        {
            PersonAtMessages person;
            testsupport::ChooseFromMenuBar(*c.window, QString::fromLatin1(c.entry));
            read = person.Take();
        }
        dispatcher.SetEventRunner([this](const std::function<void()>& event) { app().RunEvent(event); });
        ASSERT_TRUE(delivered);
        EXPECT_TRUE(aliveAtReturn) << "the menu that delivered the command was deleted before it returned";
        ASSERT_FALSE(read.isEmpty());
        EXPECT_TRUE(read.first().startsWith(c.message)) << read.first().toStdString();

        // Back in the event loop: the program goes on, its windows whole.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(launcher->isVisible());
        EXPECT_EQ(app().EditorWindows().size(), c.editors);
        EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());
        EXPECT_NE(framework::MenuBarView::Of(launcher)->ActionOf(entry), nullptr);
    }
}

} // namespace
