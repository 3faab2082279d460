#pragma once

#include "shell/DialogWindow.h"

class ConditionList;
namespace framework {
class PushButton;
}

// The item conditions dialog. Read across, its top says: Include (or Skip) this
// item unless One (or All) of the conditions below are met. The conditions are
// written in a ConditionList; "+" appends a placeholder condition and "-",
// enabled exactly while a row is selected, removes the selected one. Save is
// always enabled and stores the two pop-ups and the list under "wndConditions";
// nothing is stored before Save.
class wndConditions : public DialogWindow {
public:
    wndConditions();

    static framework::WindowDesign Design();

    void btnAdd_Action();
    void btnRemove_Action();
    void lstConditions_Change();

private:
    ConditionList* lstConditions = nullptr;
    framework::PushButton* btnAdd = nullptr;
    framework::PushButton* btnRemove = nullptr;
};
