#pragma once

#include "framework/Dictionary.h"
#include "framework/Window.h"

namespace framework {
class PushButton;
}

// A settings dialog run by DictionaryUtils::RunDialog. Its "Save" button btnOK
// (the default button) stores the window's bound controls with
// WindowToDictionary, under the window's class name, and hides the window; its
// "Cancel" button btnDiscard (the cancel button) only hides it. Hiding ends the
// modal display. Subclasses add to the handlers by overriding them.
class DialogWindow : public framework::Window {
public:
    DialogWindow(const QString& className, const framework::WindowDesign& design, QWidget* parent = nullptr);

    virtual void btnOK_Action();
    virtual void btnDiscard_Action();

    // Called once the runner has filled the controls from settings, before the
    // dialog is shown: a dialog may read there what the settings hold (or lack)
    // beyond its controls' values. Does nothing unless a dialog needs it.
    virtual void Event_SettingsLoaded(const framework::Dictionary& settings) { (void)settings; }

    // Save (btnOK, the default button) and Cancel (btnDiscard, the cancel
    // button) of a window of that width, 69 by 20 pixels with their tops at top:
    // Save 20 pixels from the right edge, Cancel 81 pixels left of Save. Save is
    // enabled in the design unless saveEnabled is false; both keep their distance
    // from the right and bottom edges.
    static QList<framework::ControlRecord> SaveAndCancel(int width, int top, bool saveEnabled = true);

protected:
    // Save and Cancel, bound by their records (SaveAndCancel's, or a design's
    // own); nullptr in a dialog without them.
    framework::PushButton* btnOK = nullptr;
    framework::PushButton* btnDiscard = nullptr;
};
