/*
 * These tests cover the shell's own windows on top of ShellTest: the launcher, its buttons and the
 * Close Window menu item, the multimedia notice and when start-up shows it, and the about box.
 * Windows are driven with mouse and key events sent straight to widgets. A modal window is handled
 * by a script registered with TestModal before the call that shows it, and each script dismisses
 * its window so that call can return. Seams for the folder chooser, system calls and media engine
 * record what was asked so the tests can compare it. TearDown deletes any launcher still open
 * before the fixture resets the application.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "document/QuestionnaireDefaults.h"
#include "framework/ChooserSeam.h"
#include "framework/MenuBar.h"
#include "framework/MenuBarView.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "framework/ModalSeam.h"
#include "framework/SystemSeam.h"
#include "framework/TestSeams.h"
#include "shell/CustBevelButton.h"
#include "shell/Pictures.h"
#include "shell/ShellFixture.h"
#include "shell/ShellWindows.h"
#include "shell/wndAbout.h"
#include "shell/wndLauncher.h"
#include "shell/wndQuickTime.h"
#include "framework/Canvas.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "shell/urlText.h"

namespace {

using framework::TestChooser;
using framework::TestModal;
using framework::TestSystem;

// Lets a window closed with WA_DeleteOnClose go.
void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Delivers one mouse event synchronously; the event's button is the left one, while the
// held-buttons state is left only for a press, so a release reports no button down. The global
// position is mapped from the widget point.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A full click at one point; tests that need press and release at different places send them
// separately.
void Click(QWidget& widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at);
    SendMouse(widget, QEvent::MouseButtonRelease, at);
}

class ShellWindowsTest : public shelltest::ShellTest {
protected:
    void TearDown() override {
        // Deletes the launcher instance directly so it does not outlive the application the base
        // TearDown resets next.
        if (wndLauncher::IsOpen()) delete wndLauncher::Instance();
        ShellTest::TearDown();
    }
};

// ---- the launcher

// Where the controls lie and whether their captions show whole: the window
// layout test.
struct LauncherControl {
    // objectName of the control looked up with findChild.
    const char* name;
    QString text;  // labels only
};

TEST_F(ShellWindowsTest, TheLauncherIsBuiltFromItsDesign) {
    wndLauncher* launcher = wndLauncher::Instance();
    EXPECT_EQ(launcher->windowTitle(), "Quandrix");
    EXPECT_EQ(launcher->Kind(), framework::WindowKind::Document);
    // The content background is 229 grey, a different shade from the 204 grey of the button faces
    // checked below.
    EXPECT_EQ(launcher->Content()->palette().color(QPalette::Window), QColor(229, 229, 229));
    EXPECT_FALSE(launcher->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(launcher->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(launcher->windowFlags() & Qt::WindowCloseButtonHint);
    // It carries the program's menu bar.
    ASSERT_NE(framework::MenuBarView::Of(launcher), nullptr);
    // The view's model is the application's shared menu bar, not a copy per window.
    EXPECT_EQ(framework::MenuBarView::Of(launcher)->Model(), &QuandrixApp::MenuBar());

    // Buttons carry no caption, so their text stays empty and only the labels compare it.
    const LauncherControl controls[] = {
        {"btnNewDoc", {}},       {"btnEditDoc", {}},      {"btnRunDoc", {}},      {"btnViewData", {}},
        {"StaticText1", "New Form"}, {"StaticText2", "Edit Form"}, {"StaticText3", "Run Form"}, {"StaticText4", "View Data"},
    };
    for (const LauncherControl& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* control = launcher->findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr);
        // Each label must show its caption centred in regular black type 12 pixels high, placed on
        // the content widget rather than on the window.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), c.text);
            EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
            EXPECT_FALSE(label->font().bold());
            EXPECT_EQ(label->font().pixelSize(), 12);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            EXPECT_EQ(label->parentWidget(), launcher->Content());
        } else {
            // Used with the mouse only: tabbing never reaches a button.
            EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
        }
    }
    // Each button's face is its launcher picture on the button colour.
    const std::pair<CustBevelButton*, QPixmap> faces[] = {{launcher->btnNewDoc, Pictures::NewIcon()},
                                                          {launcher->btnEditDoc, Pictures::EditIcon()},
                                                          {launcher->btnRunDoc, Pictures::RunIcon()},
                                                          {launcher->btnViewData, Pictures::ViewIcon()}};
    for (const auto& [button, icon] : faces) {
        // Rebuilds the expected face: a 128 by 128 image filled with the button colour and the
        // icon painted over it at the top left, so any transparent part of the icon shows the
        // grey.
        QImage expected(128, 128, QImage::Format_RGB32);
        expected.fill(QColor(204, 204, 204));
        QPainter(&expected).drawPixmap(0, 0, icon);
        EXPECT_EQ(button->Face(), expected) << button->objectName().toStdString();
        EXPECT_EQ(button->BackgroundColor, framework::Color::FromRGB(204, 204, 204));
        EXPECT_TRUE(button->Caption.isEmpty());
    }
}

TEST_F(ShellWindowsTest, ThereIsAtMostOneLauncherAndAClosedOneIsMadeAnew) {
    // InstallShellWindows connects WindowLauncher to the real launcher; a second call must reuse
    // the same instance and bring it back from minimised.
    InstallShellWindows(app());
    app().WindowLauncher();
    // QPointer turns null once the closed launcher is deleted, which shows that closing deletes it
    // rather than hiding it.
    QPointer<wndLauncher> first = wndLauncher::Instance();
    EXPECT_TRUE(first->isVisible());
    // A minimised launcher comes back as well.
    first->showMinimized();
    app().WindowLauncher();
    EXPECT_EQ(wndLauncher::Instance(), first.data());
    EXPECT_FALSE(first->windowState() & Qt::WindowMinimized);

    first->close();
    // Closing only posts the deletion, so it is flushed before the pointer and IsOpen are checked.
    DeleteClosedWindows();
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(wndLauncher::IsOpen());
    app().WindowLauncher();
    ASSERT_TRUE(wndLauncher::IsOpen());
    EXPECT_TRUE(wndLauncher::Instance()->isVisible());
}

TEST_F(ShellWindowsTest, TheFirstNewRequestShowsTheLauncherWhoseNewButtonOpensAnEditor) {
    InstallShellWindows(app());
    app().NewDocument();
    ASSERT_TRUE(wndLauncher::IsOpen());
    wndLauncher* launcher = wndLauncher::Instance();
    EXPECT_TRUE(launcher->isVisible());
    EXPECT_TRUE(EditorTitles().isEmpty());

    // 64,64 is the middle of the 128-pixel button; one click there must make exactly one editor.
    Click(*launcher->btnNewDoc, QPoint(64, 64));
    EXPECT_EQ(EditorTitles().size(), 1);
    // The launcher stays open behind the editor.
    EXPECT_TRUE(wndLauncher::IsOpen());
    EXPECT_TRUE(launcher->isVisible());
}

TEST_F(ShellWindowsTest, TheLauncherButtonsHandTheirRequestsToTheApplication) {
    const framework::FolderItem questionnaire = MakeQuestionnaire(QStringLiteral("Survey"));
    wndLauncher* launcher = wndLauncher::Instance();
    struct Case {
        const char* name;
        CustBevelButton* button;
        QStringList log;
    };
    // The View Data entry follows the fixture's view log: folder name Survey, the name Data, and
    // all because completedOnly is false.
    const Case cases[] = {
        {"Edit", launcher->btnEditDoc, {"load Survey", "show Survey"}},
        {"Run", launcher->btnRunDoc, {"run Survey"}},
        {"View Data", launcher->btnViewData, {"view Survey Data all"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancelling the folder chooser leaves everything as it was.
        TestChooser().QueueCancel(framework::ChooserKind::SelectFolder);
        Click(*c.button, QPoint(10, 10));
        EXPECT_TRUE(TakeLog().isEmpty());

        TestChooser().QueueSelectedFolder(questionnaire);
        Click(*c.button, QPoint(10, 10));
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_TRUE(wndLauncher::IsOpen());
    }
}

TEST_F(ShellWindowsTest, CloseWindowClosesTheLauncherInFront) {
    wndLauncher* launcher = wndLauncher::Instance();
    launcher->show();
    framework::MenuBar& bar = QuandrixApp::MenuBar();
    framework::MenuItem* close = bar.FindItem(QStringLiteral("FileCloseWindow"));
    ASSERT_NE(close, nullptr);
    // Enabling follows the target given: the launcher enables Close Window and no window disables
    // it.
    bar.Dispatcher().UpdateEnabling(launcher);
    EXPECT_TRUE(close->Enabled());
    bar.Dispatcher().UpdateEnabling(nullptr);
    EXPECT_FALSE(close->Enabled());

    // Runs the menu item's action with the launcher as target; the window then goes once deferred
    // deletes are flushed.
    bar.Dispatcher().Dispatch(launcher, *close);
    DeleteClosedWindows();
    EXPECT_FALSE(wndLauncher::IsOpen());
}

// ---- the multimedia notice

TEST_F(ShellWindowsTest, TheNoticeAppearsAtOpenOnlyWhenMoviesCannotBePlayed) {
    struct Case {
        const char* name;
        // usable left null keeps CheckMultimedia unset, so Open asks nothing.
        std::function<bool()> usable;
        bool notice;
    };
    const Case cases[] = {
        {"not asked", nullptr, false},
        {"usable", [] { return true; }, false},
        {"unusable", [] { return false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the modal record so each case compares only the windows it showed itself.
        TestModal().Clear();
        app().CheckMultimedia = nullptr;
        // This check answers at once, inside Open, with the case's value.
        if (c.usable) app().CheckMultimedia = [usable = c.usable](std::function<void(bool)> answer) { answer(usable()); };
        if (c.notice)
            TestModal().Script("wndQuickTime", [](QWidget& window) {
                window.findChild<QPushButton*>("BevelButton1")->click();
            });
        app().Open();
        EXPECT_EQ(TestModal().Shown(), c.notice ? QStringList{"wndQuickTime"} : QStringList{});
    }
}

// The check answers from the event loop: start-up does not wait for it, the
// launcher comes first and the notice follows the answer.
TEST_F(ShellWindowsTest, StartUpShowsTheLauncherBeforeTheMultimediaCheckHasAnswered) {
    InstallShellWindows(app());
    // Holds the check's answer callback so the test decides when the answer arrives.
    std::function<void(bool)> pending;
    app().CheckMultimedia = [&pending](std::function<void(bool)> answer) { pending = std::move(answer); };

    app().Open();
    app().NewDocument();
    // Open has asked but nothing has answered, yet the launcher is already visible and no notice
    // has shown.
    ASSERT_TRUE(pending);
    EXPECT_TRUE(wndLauncher::IsOpen() && wndLauncher::Instance()->isVisible());
    EXPECT_TRUE(TestModal().Shown().isEmpty());

    // When the answer arrives the notice opens over the launcher, which must still be visible
    // then.
    TestModal().Script("wndQuickTime", [](QWidget& window) {
        EXPECT_TRUE(wndLauncher::Instance()->isVisible());
        window.findChild<QPushButton*>("BevelButton1")->click();
    });
    pending(false);
    EXPECT_EQ(TestModal().Shown(), QStringList{"wndQuickTime"});

    // An answer that comes after the application object has gone shows nothing.
    app().Open();
    app_.reset();
    pending(false);
    EXPECT_EQ(TestModal().Shown(), QStringList{"wndQuickTime"});
}

// The program's own check waits for the first window: start-up asks the media
// engine nothing until the launcher is on screen, and the notice still follows
// when movies cannot be played.
TEST_F(ShellWindowsTest, TheProgramAsksTheMediaEngineOnceItsFirstWindowIsOnScreen) {
    InstallShellWindows(app());
    // Installs the program's own check, answered by the TestMedia seam set to unusable with a
    // reason text.
    InstallMultimediaCheck(app());
    framework::TestMedia().SetUsable(false, QStringLiteral("The multimedia back end could not be loaded."));
    // Baseline count of usability questions, so only questions asked from here on are counted.
    const int asked = framework::TestMedia().UsableQuestions();
    bool launcherOnScreen = false;
    // Records whether the launcher's native window was exposed when the notice appeared, then
    // dismisses the notice.
    TestModal().Script("wndQuickTime", [&launcherOnScreen](QWidget& window) {
        const QWindow* launcher = wndLauncher::Instance()->windowHandle();
        launcherOnScreen = launcher != nullptr && launcher->isExposed();
        window.findChild<QPushButton*>("BevelButton1")->click();
    });

    app().Open();
    app().NewDocument();
    // Right after Open and New the engine has not been asked, so the question is deferred to the
    // event loop.
    EXPECT_EQ(framework::TestMedia().UsableQuestions(), asked);
    EXPECT_TRUE(TestModal().Shown().isEmpty());

    // Runs the event loop for up to 20 seconds until the notice shows; the engine is then asked
    // exactly once more.
    ASSERT_TRUE(QTest::qWaitFor([] { return !TestModal().Shown().isEmpty(); }, 20000));
    EXPECT_EQ(TestModal().Shown(), QStringList{"wndQuickTime"});
    EXPECT_TRUE(launcherOnScreen);
    EXPECT_EQ(framework::TestMedia().UsableQuestions(), asked + 1);
}

TEST_F(ShellWindowsTest, TheNoticeLinkOpensTheInstallationPageAndOnlyOKCloses) {
    wndQuickTime notice;
    notice.show();
    EXPECT_TRUE(notice.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(notice.Canvas1->Backdrop(), Pictures::v3_icon_128x128().toImage());
    EXPECT_EQ(notice.StaticText2->text(), "THIS SOFTWARE REQUIRES GSTREAMER TO BE INSTALLED");
    EXPECT_TRUE(notice.StaticText1->text().contains("If you only need to use text functionality"));
    EXPECT_EQ(notice.StaticText3->TextColor(), framework::Color::FromRGB(64, 0, 128));
    EXPECT_EQ(notice.BevelButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(notice.palette().color(QPalette::Window), QColor(Qt::white));
    // Black type 12 pixels high.
    for (QWidget* text : {static_cast<QWidget*>(notice.StaticText1), static_cast<QWidget*>(notice.StaticText2),
                          static_cast<QWidget*>(notice.BevelButton1)}) {
        EXPECT_EQ(text->font().pixelSize(), 12) << text->objectName().toStdString();
        EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::black)) << text->objectName().toStdString();
    }
    EXPECT_EQ(notice.StaticText3->font().pixelSize(), 12);

    // TestSystem records each ShowURL call with its argument, here the notice's installation page.
    const QString opened = QStringLiteral("ShowURL ") + QLatin1String(wndQuickTime::kInstallPage);
    // Two clicks give two calls and the notice stays up, so the link never closes it.
    Click(*notice.StaticText3, QPoint(5, 5));
    Click(*notice.StaticText3, QPoint(5, 5));
    EXPECT_EQ(TestSystem().Calls(), (QStringList{opened, opened}));
    EXPECT_TRUE(notice.isVisible());

    // No keyboard handling.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // None of Escape, Return, Enter or Space may close the notice; only the button below does.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&notice, &press);
        EXPECT_TRUE(notice.isVisible()) << key;
    }
    notice.BevelButton1->click();
    EXPECT_FALSE(notice.isVisible());
}

// ---- the about box

TEST_F(ShellWindowsTest, TheAboutBoxTakesThePicturesSizeAndShapeAndItsPlace) {
    wndAbout box;
    // The box takes the about picture's size, and the mask below takes its shape.
    EXPECT_EQ(box.size(), Pictures::aboutbox().size());
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Centred across and a third of the way down: a 1920 by 1080 screen and a 512 by 384 box give
    // (704, 232).
    EXPECT_EQ(box.pos(), QPoint((screen.width() - box.width()) / 2, (screen.height() - box.height()) / 3));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    // Shaped by the mask: the corners lie outside, the middle inside.
    EXPECT_FALSE(box.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(box.mask().contains(QPoint(511, 383)));
    EXPECT_TRUE(box.mask().contains(QPoint(256, 200)));

    // The project's own years, up to the build's, and the build's date.
    const QDate built = app().BuildDate().date();
    // When the build year equals the first year the notice shows that single year; a later build
    // year gives a range from the first year to it.
    EXPECT_EQ(box.copyright_notice->text(),
              built.year() == 2026 ? QStringLiteral("Copyright \u00A9 2026 the Quandrix project")
                                   : QStringLiteral("Copyright \u00A9 2026-%1 the Quandrix project").arg(built.year()));
    // The test build's version macro, a comma and the build date in the system locale's short
    // format.
    EXPECT_EQ(box.VersionInfo->text(),
              QStringLiteral(QUANDRIX_TEST_VERSION ", ") + QLocale::system().toString(built, QLocale::ShortFormat));
    EXPECT_EQ(box.homepage->text(), QuestionnaireDefaults::kProductWebsite);
    // White type of 12, 11 and 11 pixels.
    const std::pair<QLabel*, int> lines[] = {{box.copyright_notice, 12}, {box.VersionInfo, 11}, {box.homepage, 11}};
    for (const auto& [label, pixels] : lines) {
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white)) << label->objectName().toStdString();
        EXPECT_EQ(label->font().pixelSize(), pixels) << label->objectName().toStdString();
    }
    // Link colours: yellow for hilite and a paler yellow for active.
    EXPECT_EQ(box.homepage->HiliteColor, framework::Color::FromRGB(255, 255, 0));
    EXPECT_EQ(box.homepage->ActiveColor, framework::Color::FromRGB(255, 255, 102));
}

TEST_F(ShellWindowsTest, AClickClosesTheAboutBoxAndAClickOnTheLinkOpensTheSite) {
    InstallShellWindows(app());
    struct Case {
        const char* name;
        std::function<void(wndAbout&)> click;
        bool closes;
        bool opens;
    };
    const Case cases[] = {
        {"press alone", [](wndAbout& box) { SendMouse(box, QEvent::MouseButtonPress, {40, 300}); }, false, false},
        {"keys",
         [](wndAbout& box) {
             for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
                 QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                 QApplication::sendEvent(&box, &press);
             }
         },
         false,
         false},
        {"click on the picture", [](wndAbout& box) { Click(box, {40, 300}); }, true, false},
        {"click on a label", [](wndAbout& box) { Click(*box.copyright_notice, {40, 5}); }, true, false},
        {"click on the link", [](wndAbout& box) { Click(*box.homepage, {40, 5}); }, true, true},
        {"link pressed, released outside",
         [](wndAbout& box) {
             SendMouse(*box.homepage, QEvent::MouseButtonPress, {40, 5});
             SendMouse(*box.homepage, QEvent::MouseButtonRelease, {40, 50});
         },
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSystem().ClearCalls();
        bool visibleAfter = true;
        // The about box is modal, so this script runs inside AppleAbout. It applies the case's
        // input, records visibility and then hides the box so AppleAbout can return.
        TestModal().Script("wndAbout", [&](QWidget& window) {
            auto& box = dynamic_cast<wndAbout&>(window);
            c.click(box);
            visibleAfter = box.isVisible();
            box.hide();
        });
        // AppleAbout returns false in every case here.
        EXPECT_FALSE(app().AppleAbout());
        EXPECT_EQ(!visibleAfter, c.closes);
        EXPECT_EQ(TestSystem().Calls(),
                  c.opens ? QStringList{QStringLiteral("ShowURL ") + QuestionnaireDefaults::kProductWebsite} : QStringList{});
    }
}

} // namespace
