/*
 * Shows a window modally and waits for it: RunModal remembers the active window, shows the window
 * application-modal and runs a local event loop until the window is hidden or destroyed. A
 * KeepFrontWindow made first is destroyed last, so the earlier window is raised again only after
 * the loop has ended. Get and Install hand out or replace the installed seam through SeamSlot.
 */
#include "framework/ModalSeam.h"
#include "framework/SeamSlot.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace framework {

namespace {

// Ends a local event loop when the watched window is hidden; a minimised window
// gets a hide event too but stays visible.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && !static_cast<QWidget*>(watched)->isVisible())
            loop_.quit();
        // The base result is returned, so the hide event still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

} // namespace

// ---- KeepFrontWindow

KeepFrontWindow::KeepFrontWindow() : front_(QApplication::activeWindow()) {}

KeepFrontWindow::~KeepFrontWindow() {
    // Nothing to do when that window is gone, hidden, or already active again.
    if (!front_ || !front_->isVisible() || QApplication::activeWindow() == front_) return;
    front_->raise();
    front_->activateWindow();
}

// ---- ModalSeam

ModalSeam::~ModalSeam() = default;

ModalSeam& ModalSeam::Get() { return SeamSlot<ModalSeam, RealModal>::Get(); }

void ModalSeam::Install(std::unique_ptr<ModalSeam> seam) { SeamSlot<ModalSeam, RealModal>::Install(std::move(seam)); }

// ---- RealModal

void RealModal::RunModal(QWidget& window, const QString&) {
    // Declared first so that it ends last, after the loop and the watcher.
    const KeepFrontWindow front;
    QPointer<QWidget> guard(&window);
    QEventLoop loop;
    HideWatcher watcher(loop);
    // Destroying the window ends the loop as well; the guard is then null, so the filter is not
    // removed from it.
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.installEventFilter(&watcher);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.raise();
    window.activateWindow();
    // A window hidden or destroyed while it was being shown would never end the loop, so the loop
    // runs only for a window still shown.
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard) guard->removeEventFilter(&watcher);
}

} // namespace framework
