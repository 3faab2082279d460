#pragma once

#include "shell/DialogWindow.h"

namespace framework {
class Listbox;
class PopupMenu;
class PushButton;
} // namespace framework

// The item timings dialog: whether the item is visible when its section is
// shown, and the timed events that show and hide it. Each row of lstTimedEvents
// is an event ("Show" or "Hide", filled in by the dialog, alternating from the
// initial state) and its delay in seconds, typed by the author and kept in the
// form "0.0" (for example 2.5), or "p" and such a number for a delay counted
// from the start of the section's pause before it moves on. Save is always
// enabled and stores the pop-up and the list under "wndTiming"; nothing is
// stored before Save.
class wndTiming : public DialogWindow {
public:
    wndTiming();

    static framework::WindowDesign Design();

    // The stored form of a typed delay: a number of seconds, never negative, with
    // one decimal ("3" gives 3.0, ".5" 0.5, "abc" 0.0); or "p" and a number, which
    // may be negative ("P2" gives p2.0, "p-3" p-3.0).
    static QString NormalisedDelay(const QString& typed);

    // Rewrites the event column (alternating from the initial state) and puts
    // every delay into its stored form. Rows are neither added, removed nor selected.
    void UpdateEvents();

    void popInitialState_Change();
    void lstTimedEvents_Change();
    void lstTimedEvents_CellLostFocus(int row, int column);
    // Return, Tab or line feed typed in a delay cell: the delays are put in
    // order before the cell's editor handles the key. Always false.
    bool lstTimedEvents_CellKeyDown(int row, int column, const QString& key);
    void btnAdd_Action();
    void btnRemove_Action();

private:
    framework::PopupMenu* popInitialState = nullptr;
    framework::Listbox* lstTimedEvents = nullptr;
    framework::PushButton* btnAdd = nullptr;
    framework::PushButton* btnRemove = nullptr;
    // UpdateEvents reads the list, which commits a cell being edited, whose
    // commit would run UpdateEvents again.
    bool updating_ = false;
};
