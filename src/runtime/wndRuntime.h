#pragma once

#include "framework/Window.h"

class QKeyEvent;

namespace framework {
class Canvas;
class PushButton;
class TimerControl;
} // namespace framework

// The start window of a questionnaire handed out with the program beside it: a
// black screen with one button, "Start Questionnaire", that runs the questionnaire
// of the program's folder for one participant and returns here when the run is
// over. There is no menu bar and no close box; Ctrl+Q, or anything else that
// closes the window, ends the program through its quit path.
//
// The button lies on a canvas that shows nothing of its own; the canvas is
// placed near the middle of the screen by a timer 100 ms after the window was
// made, and until then the screen is all black.
class wndRuntime : public framework::Window {
public:
    // The one start window: made and shown at the first call, shown again later.
    static wndRuntime* Instance();
    // Whether a start window exists.
    static bool IsOpen();
    // Shows the start window, making it first when there is none.
    static void ShowRuntime();

    ~wndRuntime() override;

    framework::Canvas* cnvPretty = nullptr;
    framework::PushButton* btnStart = nullptr;
    framework::TimerControl* setup = nullptr;

    // Centres the start frame (8 pixels above the middle) and shows it.
    void setup_Action();
    void btnStart_Action();
    // Runs the questionnaire of the folder that holds the program.
    void RunIt();
    // Ctrl+Q (either case) quits; no key is taken from anyone.
    bool Event_KeyDown(QKeyEvent* event);

protected:
    // The window stays; the program's quit path decides whether the program ends.
    bool Event_CancelClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    wndRuntime();
    // Asks the program to end, as its Quit command does.
    static void QuitProgram();
};
