#include "framework/ModalSeam.h"
#include "framework/SeamSlot.h"

#include "framework/TestFailure.h"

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
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

} // namespace

// ---- KeepFrontWindow

KeepFrontWindow::KeepFrontWindow() : front_(QApplication::activeWindow()) {}

KeepFrontWindow::~KeepFrontWindow() {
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
    const KeepFrontWindow front;
    QPointer<QWidget> guard(&window);
    QEventLoop loop;
    HideWatcher watcher(loop);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.installEventFilter(&watcher);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.raise();
    window.activateWindow();
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard) guard->removeEventFilter(&watcher);
}

// ---- ScriptedModal

void ScriptedModal::RunModal(QWidget& window, const QString& className) {
    shown_.append(className);
    auto found = scripts_.find(className);
    if (found == scripts_.end() || found->isEmpty()) {
        ReportTestFailure(QStringLiteral("Modal window %1 shown without a script").arg(className));
        window.hide();
        return;
    }
    const std::function<void(QWidget&)> script = found->takeFirst();
    if (found->isEmpty()) scripts_.erase(found);

    QPointer<QWidget> guard(&window);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    script(window);
    if (guard && guard->isVisible()) {
        ReportTestFailure(QStringLiteral("Modal window %1 still shown after its script").arg(className));
        guard->hide();
    }
}

void ScriptedModal::Script(const QString& className, std::function<void(QWidget&)> script) {
    scripts_[className].append(std::move(script));
}

QStringList ScriptedModal::PendingScripts() const {
    QStringList pending;
    for (auto it = scripts_.cbegin(); it != scripts_.cend(); ++it)
        for (qsizetype i = 0; i < it->size(); ++i) pending.append(it.key());
    pending.sort();
    return pending;
}

void ScriptedModal::Clear() {
    scripts_.clear();
    shown_.clear();
}

} // namespace framework
