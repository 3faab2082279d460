#pragma once

#include <functional>

#include "document/ItemKinds.h"
#include "shell/DialogWindow.h"

namespace framework {
class Listbox;
class PushButton;
class TimerControl;
} // namespace framework

// An item editor: a settings dialog of one item kind, bound under the kind's
// editor class. Save stores the bound controls and Cancel stores nothing
// (DialogWindow). An editor with an enabling timer (ItemEditorDesign::EnablingTimer)
// gives its rule to OnEnablingTick; the rule sets Save, and whatever else
// follows the data, from the controls' current values, stores nothing and shows
// no message. Until the first tick the design's enabling holds; Save runs the
// rule first and stores nothing while the rule leaves Save off.
class ItemEditorWindow : public DialogWindow {
public:
    ItemEditorWindow(ItemKindIndex kind, const framework::WindowDesign& design);

    ItemKindIndex EditedKind() const { return itemKind_; }

    // The member the enabling timer's record binds (ItemEditorDesign::EnablingTimer).
    static framework::MemberOf<framework::TimerControl> EnablingTimerMember();

    // The number of a new option row: one above the largest whole number at the
    // start of a cell of the column (a cell that holds none counts as 0), so
    // that deleting a row and adding one never repeats a number; "1" for an
    // empty list.
    static QString NextOptionNumber(const framework::Listbox& list, int column);
    // An option list's Delete: removes the selected row, if any.
    static void RemoveSelectedRow(framework::Listbox& list);

protected:
    // Runs rule at every tick of the window's enabling timer, "ButtonPrimer" or
    // "tmrEnabler".
    void OnEnablingTick(std::function<void()> rule);

    framework::PushButton* SaveButton() const { return btnOK; }

private:
    // Runs the enabling timer's rule at once; false when it leaves Save off.
    // True for an editor without a rule.
    bool RunEnablingRule();

    ItemKindIndex itemKind_;
    // The enabling timer, "ButtonPrimer" or "tmrEnabler"; nullptr when there is none.
    framework::TimerControl* enablingTimer_ = nullptr;
};
