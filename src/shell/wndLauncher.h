#pragma once

#include "framework/Window.h"

class CustBevelButton;
namespace framework {
class Label;
} // namespace framework

// The start window of the authoring tool: four picture buttons, New, Edit, Run
// and View Data, each with its name beneath, that hand their request to the
// application object. A document window, so it carries the program's menu bar.
// There is at most one; Instance() makes it when none is open, and closing it
// (its close box or Close Window) destroys it.
class wndLauncher : public framework::Window {
public:
    // The open launcher, or a new one (not yet shown).
    static wndLauncher* Instance();
    // Whether a launcher exists.
    static bool IsOpen();
    // Brings the launcher up: shown, in front; made first when none is open.
    static void ShowLauncher();

    // Controls, in creation order.
    framework::Label* StaticText1 = nullptr;
    framework::Label* StaticText2 = nullptr;
    framework::Label* StaticText3 = nullptr;
    framework::Label* StaticText4 = nullptr;
    CustBevelButton* btnNewDoc = nullptr;
    CustBevelButton* btnEditDoc = nullptr;
    CustBevelButton* btnRunDoc = nullptr;
    CustBevelButton* btnViewData = nullptr;

    void btnNewDoc_Action();
    void btnEditDoc_Action();
    void btnRunDoc_Action();
    void btnViewData_Action();

    ~wndLauncher() override;

protected:
    // The close box: the launcher closes and is gone at once, so that the next
    // request makes a new one even before this one is deleted.
    bool Event_CancelClose() override;
    // Once it has closed, the program ends only when no window is left on
    // screen (an editor or a data viewer may be).
    void closeEvent(QCloseEvent* event) override;

private:
    wndLauncher();
};
