/*
 * Runs the single "Variables" monitor, held in a QPointer. Instance makes and shows it. init
 * points it at a run window and empties the list, the row map and LocalResults. A 250 ms timer
 * then calls Update. Update passes the current row and the results to DisplayValues. That adds a
 * row for each case-folded key not yet seen and rewrites a cell only when its stored value differs
 * from LocalResults. Beside and PlaceBeside position the monitor next to the run window.
 */
#include "runtime/wndDebug.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "document/qSection.h"
#include "framework/Listbox.h"
#include "framework/TimerControl.h"
#include "runtime/RunBasics.h"
#include "runtime/wndQuestionnaire.h"

namespace {

// The QPointer turns null by itself when the window is destroyed; the destructor and
// Event_CancelClose also clear it.
QPointer<wndDebug> theMonitor;

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign d;
    d.kind = WindowKind::Document;
    d.title = QStringLiteral("Variables");
    d.width = 204;
    d.height = 245;
    d.resizable = true;
    d.closeBox = true;
    d.minimizeBox = false;
    d.menuBar = false;
    d.controls = {
        List(QStringLiteral("lstVars"), {0, 0, 204, 234}, 2)
            .Bind(&wndDebug::lstVars)
            .Headings({QStringLiteral("Column"), QStringLiteral("Value")})
            .Size(10)
            .Locks(true, true, true, true),
        TimerRecord(QStringLiteral("tmrUpdate"), 250, 2).Bind(&wndDebug::tmrUpdate),
    };
    return d;
}

} // namespace

wndDebug* wndDebug::Instance() {
    if (!theMonitor) {
        theMonitor = new wndDebug();
        theMonitor->Show();
    }
    return theMonitor;
}

bool wndDebug::IsOpen() { return !theMonitor.isNull(); }

void wndDebug::HideMonitor() {
    if (theMonitor) theMonitor->Hide();
}

wndDebug::wndDebug() : framework::Window(QStringLiteral("wndDebug"), Design()), LocalResults(framework::NewDictionary()) {
    // The monitor goes when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    // lstVars and tmrUpdate stay null until BindMembers runs, so it must come before the lines
    // that set them up.
    BindMembers(this);
    lstVars->setFrameShape(QFrame::NoFrame);
    lstVars->setFocusPolicy(Qt::NoFocus);
    lstVars->setSelectionMode(QAbstractItemView::SingleSelection);
    lstVars->setDragEnabled(false);
    lstVars->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstVars->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tmrUpdate->Action = [this] { tmrUpdate_Action(); };
}

wndDebug::~wndDebug() {
    // Cleared only when this is still the registered monitor, so a newer monitor is left
    // registered.
    if (theMonitor == this) theMonitor = nullptr;
}

bool wndDebug::Event_CancelClose() {
    // Gone at once, so that the next request makes a new monitor.
    if (theMonitor == this) theMonitor = nullptr;
    // Stops the timer so that no refresh runs on a window that is closing.
    StopTimers();
    return false;
}

void wndDebug::init(wndQuestionnaire* run) {
    wq = run;
    lstVars->DeleteAllRows();
    // rows_ is emptied with the list, since it holds list row indices that would otherwise point
    // at rows that no longer exist.
    rows_.clear();
    LocalResults = framework::NewDictionary();
    Update();
}

// Screen 0–1919, run at x 100 and 800 wide (right() 899), monitor 204 wide: 899 + 204 <= 1919, so
// the monitor goes at x 900. QRect::right() is the last pixel, hence the +1.
wndDebug::Placement wndDebug::Beside(const QRect& screen, const QRect& runFrame, const QSize& monitorFrame) {
    Placement placed{QPoint(), runFrame.topLeft()};
    const int w = monitorFrame.width();
    int x = 0;
    if (runFrame.right() + w <= screen.right()) {
        x = runFrame.right() + 1;
    } else if (runFrame.left() - w >= screen.left()) {
        x = runFrame.left() - w;
    } else if (runFrame.width() + w <= screen.width()) {
        placed.run.setX(screen.left() + (screen.width() - runFrame.width() - w) / 2);
        x = placed.run.x() + runFrame.width();
    } else {
        // No room anywhere, so the monitor sits flush right and may overlap the run.
        x = std::max(screen.left(), screen.right() + 1 - w);
    }
    // max is applied last, so a monitor taller than the screen keeps its top on the screen.
    const int y = std::max(screen.top(), std::min(runFrame.top(), screen.bottom() + 1 - monitorFrame.height()));
    placed.monitor = QPoint(x, y);
    return placed;
}

void wndDebug::PlaceBeside(QWidget& run) {
    QWidget* runWindow = run.window();
    // Falls back to the primary screen; with no screen at all, nothing moves.
    const QScreen* screen = runWindow->screen() != nullptr ? runWindow->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect runFrame = runWindow->frameGeometry();
    const Placement placed = Beside(screen->availableGeometry(), runFrame, frameGeometry().size());
    if (placed.run != runFrame.topLeft()) runWindow->move(placed.run);
    move(placed.monitor);
}

void wndDebug::tmrUpdate_Action() { Update(); }

void wndDebug::Update() {
    if (!isVisible() || wq.isNull() || !wq->isVisible()) return;
    const QuestionnaireRun& run = wq->Run();
    // The row's cells go first, so on a first refresh they are listed above the results' keys.
    if (run.MySection()) DisplayValues(run.MySection()->iterationRow());
    DisplayValues(run.Results());
}

void wndDebug::DisplayValues(const framework::DictionaryPtr& d) {
    if (!d) return;
    for (int i = 0; i < d->Count(); ++i) {
        const QString key = d->Key(i);
        const QString value = d->ValueAt(i);
        const QString folded = key.toCaseFolded();
        const auto row = rows_.constFind(folded);
        if (row == rows_.constEnd()) {
            lstVars->AddRow(key);
            const int added = lstVars->ListCount() - 1;
            rows_.insert(folded, added);
            LocalResults->SetValue(key, value);
            lstVars->SetCell(added, 1, ShownValue(value));
        } else if (LocalResults->Value(key) != value) {
            LocalResults->SetValue(key, value);
            lstVars->SetCell(*row, 1, ShownValue(value));
        }
    }
}

QString wndDebug::ShownValue(const QString& stored) { return RunBasics::ValuePart(stored); }
