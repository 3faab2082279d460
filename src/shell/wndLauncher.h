#pragma once

#include <QMainWindow>

class CustBevelButton;
class QLabel;

// The start window of the authoring tool: four picture buttons, New, Edit, Run
// and View Data, each with its name beneath, that hand their request to the
// application object. It carries the program's menu bar. There is at most one;
// Instance() makes it when none is open, and closing it destroys it.
class wndLauncher : public QMainWindow {
public:
    // The open launcher, or a new one (not yet shown).
    static wndLauncher* Instance();
    // Whether a launcher exists.
    static bool IsOpen();
    // Brings the launcher up: shown, in front; made first when none is open.
    static void ShowLauncher();

    // Controls, in creation order.
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QLabel* StaticText4;
    CustBevelButton* btnNewDoc;
    CustBevelButton* btnEditDoc;
    CustBevelButton* btnRunDoc;
    CustBevelButton* btnViewData;

    void btnNewDoc_Action();
    void btnEditDoc_Action();
    void btnRunDoc_Action();
    void btnViewData_Action();

    ~wndLauncher() override;

protected:
    // A closed launcher is gone at once: the next request makes a new one, even
    // before this one is deleted.
    void closeEvent(QCloseEvent* event) override;

private:
    wndLauncher();
    // The window's content at its designed size; the menu bar sits above it.
    QWidget* content_;
};
