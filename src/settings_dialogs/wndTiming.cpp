/*
 * Edits an item's timed show and hide events: a popup for whether the item starts visible, and a
 * two-column list of events and delays in which only the delay cells can be edited. Whenever the
 * initial state changes, a row is added or removed, a delay editor closes, or Return, Enter or Tab
 * is pressed in one, UpdateEvents commits the edit, refills the Event column, alternating Show and
 * Hide from the opposite of the initial state, and normalises every delay. EventList reports each
 * closed editor and DelayKeys forwards the keys, and both lead into UpdateEvents. The updating_
 * flag stops the nested call that its own CommitEdit sets off when it closes the editor.
 */
#include "settings_dialogs/wndTiming.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/Listbox.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/Strings.h"

namespace {

constexpr int kDesignWidth = 400;
// The window may shrink to 178 high but never below the 400 design width.
constexpr int kDesignHeight = 308;
constexpr int kMinimumHeight = 178;
constexpr int kEventColumn = 0;
constexpr int kDelayColumn = 1;

// kInitiallyVisible must equal the popup's first item; UpdateEvents compares the two ignoring
// case.
const QString kShow = QStringLiteral("Show");
const QString kHide = QStringLiteral("Hide");
const QString kInitiallyVisible = QStringLiteral("Initially Visible");

// Delays beyond this many seconds never come in a run either; keeping them
// there keeps the stored text short and finite.
constexpr double kLongestDelay = 1e15;

// NaN becomes 0 and infinities or huge values are clamped to plus or minus 1e15 before formatting
// with one decimal, so the text stays short for any double.
QString OneDecimal(double seconds) {
    if (std::isnan(seconds)) seconds = 0;
    seconds = std::clamp(seconds, -kLongestDelay, kLongestDelay);
    return framework::Format(seconds, QStringLiteral("0.0"));
}

// The list of timed events: a plain list that tells when a cell's editor has
// closed, whether the author left the cell or code committed it.
class EventList : public framework::Listbox {
public:
    using framework::Listbox::Listbox;
    // Optional; called after every editor close with the cell that was being edited.
    std::function<void(int row, int column)> EditorClosed;

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // The cell is taken before the base call, so the callback names the cell this editor
        // belonged to, whatever the base call then does with the current index.
        const QModelIndex at = currentIndex();
        framework::Listbox::closeEditor(editor, hint);
        if (EditorClosed) EditorClosed(at.row(), at.column());
    }
};

// Hands the keys that end a delay to the window before the cell's editor sees them.
class DelayKeys : public QStyledItemDelegate {
public:
    // Parented to the list, so the list's QObject tree deletes it; both pointers are only
    // borrowed.
    DelayKeys(framework::Listbox* list, wndTiming* window) : QStyledItemDelegate(list), list_(list), window_(window) {}

protected:
    // Non-key events pass through. Return and Enter become "\r", Tab, Backtab and Shift+Tab become
    // "\t", and any other key passes its typed text. The window sees every key first; if that
    // closed the editor, the key is consumed here and Tab moves on to the next or previous cell.
    // Otherwise the editor handles the key as usual.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(editor, event);
        auto* key = static_cast<QKeyEvent*>(event);
        QString text = key->text();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) text = QStringLiteral("\r");
        const bool back =
            key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (key->key() == Qt::Key_Tab || back) text = QStringLiteral("\t");
        // Read before the call, since UpdateEvents commits the edit and can change what is
        // current.
        const QModelIndex at = list_->currentIndex();
        const int row = at.row();
        const int column = at.column();
        window_->lstTimedEvents_CellKeyDown(row, column, text);
        // Putting the delays in order has committed the cell and closed its
        // editor; Tab and Shift+Tab go on from it as in any list.
        if (!list_->Editing()) {
            if (text == QLatin1String("\t")) list_->TabFromCell(row, column, back);
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    framework::Listbox* list_;
    wndTiming* window_;
};

} // namespace

// A resizable 400 by 308 window in which only the list locks all four edges; the Event cells are
// never edited by hand, because UpdateEvents derives them.
framework::WindowDesign wndTiming::Design() {
    using namespace framework;
    WindowDesign d;
    d.title = QStringLiteral("Item Timings");
    d.width = kDesignWidth;
    d.height = kDesignHeight;
    d.resizable = true;
    d.closeBox = false;
    d.minimizeBox = true;
    d.controls = SaveAndCancel(d.width, 272);
    d.controls += {
        StaticText(QStringLiteral("StaticText1"), {20, 15, 80, 20}, QStringLiteral("Item is...")),
        Popup(QStringLiteral("popInitialState"), {112, 14, 268, 20}, {kInitiallyVisible, QStringLiteral("Initially Hidden")})
            .Bind(&wndTiming::popInitialState),
        List(QStringLiteral("lstTimedEvents"), {20, 47, 360, 181}, 2)
            .Bind(&wndTiming::lstTimedEvents)
            .Make([](QWidget* parent) { return new EventList(parent); })
            .Headings({QStringLiteral("Event"), QStringLiteral("Delay (seconds)")})
            .Editable({kDelayColumn})
            .Locks(true, true, true, true),
        Button(QStringLiteral("btnAdd"), {20, 227, 22, 22}, QStringLiteral("+"))
            .Bind(&wndTiming::btnAdd)
            .Locks(true, false, false, true),
        Button(QStringLiteral("btnRemove"), {41, 227, 22, 22}, QStringLiteral("-"))
            .Bind(&wndTiming::btnRemove)
            .Disabled()
            .Locks(true, false, false, true),
        StaticText(QStringLiteral("StaticText2"), {75, 229, 299, 29},
                   QStringLiteral("Note: prefixing a delay with \"p\" will trigger the event after the user (or the form "
                                  "automatically) continues."))
            .Size(10)
            .Multiline()
            .Locks(true, false, true, true),
    };
    return d;
}

wndTiming::wndTiming() : DialogWindow(QStringLiteral("wndTiming"), Design()) {
    setMinimumSize(kDesignWidth, kMinimumHeight);
    // BindMembers must run before any member below is touched.
    BindMembers(this);
    // The design makes the list an event list.
    auto* events = static_cast<EventList*>(lstTimedEvents);
    // The square "+" and "-" never take the keyboard focus.
    btnAdd->setFocusPolicy(Qt::NoFocus);
    btnRemove->setFocusPolicy(Qt::NoFocus);
    // The scroll bar always keeps its room, so the stretched columns keep their widths as rows
    // come and go.
    lstTimedEvents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstTimedEvents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstTimedEvents->header()->setSectionResizeMode(QHeaderView::Stretch);
    lstTimedEvents->header()->setSectionsMovable(false);
    // Replaces the list's delegate, so every cell editor's keys pass through DelayKeys first.
    lstTimedEvents->setItemDelegate(new DelayKeys(lstTimedEvents, this));

    popInitialState->Change = [this] { popInitialState_Change(); };
    lstTimedEvents->Change = [this] { lstTimedEvents_Change(); };
    // Each closed editor, whether the author left the cell or code committed it, leads to
    // UpdateEvents.
    events->EditorClosed = [this](int row, int column) {
        lstTimedEvents_CellLostFocus(row, column);
    };
    btnAdd->Action = [this] { btnAdd_Action(); };
    btnRemove->Action = [this] { btnRemove_Action(); };
}

// A leading "p" or "P" is kept as lowercase "p" before the formatted number, and no lower limit
// applies after it; without "p", a typed "-3" becomes zero.
QString wndTiming::NormalisedDelay(const QString& typed) {
    if (typed.startsWith(QLatin1Char('p'), Qt::CaseInsensitive))
        return QLatin1Char('p') + OneDecimal(framework::Val(typed.mid(1)));
    // A delay before the section is shown is no delay; blanks and a leading point
    // are read as part of the number.
    const double seconds = framework::Val(typed);
    return OneDecimal(seconds > 0 ? seconds : 0.0);
}

// QScopedValueRollback clears updating_ on every way out. CommitEdit comes first so the typed text
// is in its cell before it is read; it closes the editor, which calls back into this method, and
// the guard returns at once. The state flips before each row: starting visible gives Hide, Show,
// Hide for three rows, and any other popup text gives Show, Hide, Show.
void wndTiming::UpdateEvents() {
    if (updating_) return;
    const QScopedValueRollback<bool> updating(updating_, true);
    lstTimedEvents->CommitEdit();
    QString state = framework::EqualsNoCase(popInitialState->Text(), kInitiallyVisible) ? kShow : kHide;
    const int rows = lstTimedEvents->ListCount();
    for (int row = 0; row < rows; ++row) {
        state = state == kShow ? kHide : kShow;
        const QString delay = lstTimedEvents->Cell(row, kDelayColumn);
        lstTimedEvents->SetCell(row, kEventColumn, state);
        lstTimedEvents->SetCell(row, kDelayColumn, NormalisedDelay(delay));
    }
}

// Changing the initial state flips every event in the list.
void wndTiming::popInitialState_Change() { UpdateEvents(); }

// "-" is enabled only while a row is selected.
void wndTiming::lstTimedEvents_Change() { btnRemove->SetEnabled(lstTimedEvents->ListIndex() >= 0); }

void wndTiming::lstTimedEvents_CellLostFocus(int, int) { UpdateEvents(); }

// Only Return, Tab or newline rewrite the list; the result is always false, and DelayKeys ignores
// it.
bool wndTiming::lstTimedEvents_CellKeyDown(int, int, const QString& key) {
    if (key == QLatin1String("\r") || key == QLatin1String("\t") || key == QLatin1String("\n")) UpdateEvents();
    return false;
}

// The placeholder event text is replaced at once, when UpdateEvents gives the new row its Show or
// Hide and a normalised delay.
void wndTiming::btnAdd_Action() {
    lstTimedEvents->AddCells({QStringLiteral(" "), QString()});
    UpdateEvents();
}

// UpdateEvents runs even when nothing was removed; after a removal it re-alternates the rest, so
// removing the first row flips every later event.
void wndTiming::btnRemove_Action() {
    const int row = lstTimedEvents->ListIndex();
    if (row >= 0) {
        lstTimedEvents->RemoveRow(row);
        // No other row becomes selected: "-" waits for the author's next choice.
        lstTimedEvents->SetListIndex(-1);
    }
    UpdateEvents();
}
