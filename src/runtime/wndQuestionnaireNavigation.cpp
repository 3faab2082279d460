// Moving through a run: forward, back and the end.

#include "framework/PushButton.h"
#include "runtime/wndQuestionnaire.h"

void wndQuestionnaire::Done() {
    StopTimers();
    finished_ = true;
    SaveData();
    RemoveControls();
    Hide();
}

void wndQuestionnaire::btnExit_Action() { Done(); }

void wndQuestionnaire::btnBack_Action() {
    if (GoBack) GoBack();
}

void wndQuestionnaire::btnForward_Action() {
    // Interim: without the navigation of sections, the page shown is the last one.
    if (GoForward)
        GoForward();
    else
        Done();
}
