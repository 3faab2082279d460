/*
 * Keeps one start window at a time in a guarded pointer and builds a new one when the previous
 * window has closed. The window comes from a design holding a hidden canvas, a start button and a
 * timer. The constructor moves the button onto the canvas, and the timer later centres and shows
 * the canvas. The button runs the questionnaire of the program's folder and then brings the window
 * back to the front. Ctrl+Q and every attempt to close the window go to the menu bar's quit
 * command.
 */
#include "runtime/wndRuntime.h"

#include <QKeyEvent>
#include <QPointer>

#include "framework/Canvas.h"
#include "framework/FolderItem.h"
#include "framework/MenuBar.h"
#include "framework/PushButton.h"
#include "framework/Strings.h"
#include "framework/TimerControl.h"
#include "runtime/RunDriver.h"

namespace {

// QPointer becomes null by itself when the window is deleted, so Instance and IsOpen never read a
// dangling pointer.
QPointer<wndRuntime> theRuntime;

// The start frame's size, and where the button lies on it.
constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;
// Given in the frame's own pixels; the design adds the frame's design offset (87, 38) to place the
// button on the window.
const QRect kButtonOnFrame(186, 348, 141, 22);

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign d;
    d.kind = WindowKind::FullScreen;
    d.title = QStringLiteral("Quandrix Questionnaire");
    d.width = 687;
    d.height = 544;
    d.closeBox = false;
    d.background = Qt::black;
    d.controls = {
        CanvasRecord(QStringLiteral("cnvPretty"), {87, 38, kFrameWidth, kFrameHeight}).Bind(&wndRuntime::cnvPretty).Hidden(),
        Button(QStringLiteral("btnStart"), {87 + kButtonOnFrame.left(), 38 + kButtonOnFrame.top(),
                                            kButtonOnFrame.width(), kButtonOnFrame.height()},
               QStringLiteral("Start Questionnaire"))
            .Bind(&wndRuntime::btnStart)
            .Size(12),
        TimerRecord(QStringLiteral("setup"), 100, 1).Bind(&wndRuntime::setup),
    };
    return d;
}

} // namespace

wndRuntime* wndRuntime::Instance() {
    // A window closed for good is made anew.
    if (theRuntime && theRuntime->Closed()) {
        // deleteLater leaves the deletion to the event loop, so the old window is not destroyed
        // while one of its own events may still be running.
        theRuntime->deleteLater();
        theRuntime = nullptr;
    }
    if (!theRuntime) theRuntime = new wndRuntime();
    return theRuntime;
}

bool wndRuntime::IsOpen() { return !theRuntime.isNull() && !theRuntime->Closed(); }

void wndRuntime::ShowRuntime() { Instance()->Show(); }

wndRuntime::wndRuntime() : framework::Window(QStringLiteral("wndRuntime"), Design()) {
    BindMembers(this);

    cnvPretty->setFocusPolicy(Qt::NoFocus);
    // The button lies on the frame and moves with it.
    const QRect place = btnStart->Bounds();
    // Once the canvas is its parent, the button goes wherever setup_Action moves the canvas.
    btnStart->setParent(cnvPretty);
    btnStart->SetBounds(place);
    // In Qt, a widget given a new parent is hidden, so it has to be shown again.
    btnStart->setVisible(true);
    // Neither Return nor the space bar presses it.
    btnStart->setFocusPolicy(Qt::NoFocus);
    btnStart->setAutoDefault(false);
    btnStart->setDefault(false);

    btnStart->Action = [this] { btnStart_Action(); };
    setup->Action = [this] { setup_Action(); };
}

wndRuntime::~wndRuntime() {
    // Clears the shared pointer only while it still points to this window, so a newer window made
    // by Instance is kept.
    if (theRuntime == this) theRuntime = nullptr;
}

void wndRuntime::setup_Action() {
    const QSize size = Content()->size();
    // A half pixel is dropped, as every fraction of a position is.
    const qint32 left = framework::ToInt32(size.width() / 2.0 - kFrameWidth / 2.0);
    // The frame is 384 high, so subtracting 184 rather than 192 puts it 8 pixels above the middle.
    // For a 1920 × 1080 content area, left = 960 − 256 = 704 and top = 540 − 184 = 356.
    const qint32 top = framework::ToInt32(size.height() / 2.0 - 184.0);
    cnvPretty->SetBounds(QRect(left, top, kFrameWidth, kFrameHeight));
    cnvPretty->SetVisible(true);
}

void wndRuntime::btnStart_Action() { RunIt(); }

void wndRuntime::RunIt() {
    // Returns when the participant's run is over.
    QuestionnaireUtils::RunQuestionnaire(framework::FolderItem::ApplicationFolder());
    // The next participant finds the start screen in front again.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

bool wndRuntime::Event_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Q && (event->modifiers() & Qt::ControlModifier)) QuitProgram();
    // Returns false even after Ctrl+Q, so keyPressEvent still passes the key on to the base
    // window.
    return false;
}

void wndRuntime::keyPressEvent(QKeyEvent* event) {
    if (Event_KeyDown(event)) return;
    framework::Window::keyPressEvent(event);
}

bool wndRuntime::Event_CancelClose() {
    QuitProgram();
    // Returning true cancels this close; the quit path alone decides whether the program ends.
    return true;
}

void wndRuntime::QuitProgram() { framework::MenuBar::ChooseQuit(); }
