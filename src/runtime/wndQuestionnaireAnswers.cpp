// Recording a participant's answers in the run window.

#include <QKeyEvent>

#include "framework/KeyText.h"
#include "runtime/wndQuestionnaire.h"

// Interim: keys are handed on and nothing is recorded yet.
void wndQuestionnaire::keyPressEvent(QKeyEvent* event) { framework::Window::keyPressEvent(event); }
