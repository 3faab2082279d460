#pragma once

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "framework/Dictionary.h"
#include "framework/Window.h"

class wndQuestionnaire;

namespace framework {
class Listbox;
class TimerControl;
} // namespace framework

// The live-data monitor of a test run, titled "Variables": a list of every entry
// of the run's results and, while the section on screen iterates, of the cells of
// its current row ("row." and the heading), each with its value, refreshed four
// times a second while the monitor and the run window are both shown. It only
// reads: neither the results nor the run window are changed.
//
// Rows are added in the order the refreshes meet new keys and are never removed
// or moved until the monitor is initialised again; a changed value is rewritten
// in place. There is one monitor; closing it with its close box destroys it, and
// the next Instance() makes a new one. It has no menu bar of its own: it is a
// small window beside a test run, whose own menus serve.
class wndDebug : public framework::Window {
public:
    // The monitor, made (shown, with an empty list) when there is none.
    static wndDebug* Instance();
    static bool IsOpen();
    // Hides the monitor, if there is one.
    static void HideMonitor();

    ~wndDebug() override;

    // Key to the stored value last shown for it.
    framework::DictionaryPtr LocalResults;
    // The run window watched; nil until init, and again once that window is gone.
    QPointer<wndQuestionnaire> wq;

    framework::Listbox* lstVars = nullptr;
    framework::TimerControl* tmrUpdate = nullptr;

    // Watches run: the list emptied and filled at once from its dictionaries.
    void init(wndQuestionnaire* run);

    // Where the monitor and a run window stand (their frames' top left corners,
    // in screen coordinates) so that the monitor covers no part of the run
    // window: right of it, else left of it, else, when the screen is wide enough
    // for the two side by side, both moved together to the screen's middle. On a
    // narrower screen the monitor keeps to the screen's right edge. The monitor's
    // top is the run window's, kept on the screen.
    struct Placement {
        QPoint monitor;
        QPoint run;
    };
    static Placement Beside(const QRect& screen, const QRect& runFrame, const QSize& monitorFrame);
    // Places the monitor beside run's window on its screen, moving that window
    // when only that makes room.
    void PlaceBeside(QWidget& run);
    void tmrUpdate_Action();
    // One refresh: the current row's cells, then the results; nothing while the
    // monitor or the run window is hidden.
    void Update();
    // Adds the keys of d not yet listed and rewrites the values that changed; a
    // nil d adds nothing.
    void DisplayValues(const framework::DictionaryPtr& d);

    // The value a stored entry shows: everything after its first "=" ("Text=a=b"
    // shows "a=b"); "" when it holds no "=".
    static QString ShownValue(const QString& stored);

protected:
    // The close box destroys the monitor.
    bool Event_CancelClose() override;

private:
    wndDebug();

    // The list row of each key, by its case-folded spelling.
    QHash<QString, int> rows_;
};
