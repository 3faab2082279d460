#pragma once

#include "framework/Window.h"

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

    // Save and Cancel at the bottom right of a design of that size.
    static void AddSaveAndCancel(framework::WindowDesign& design);
};
