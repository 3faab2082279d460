/*
 * Runs modal windows under test control: RunModal logs each class name to shown_, takes the oldest
 * script queued for that class by Script and runs it on the shown window. A class's script list is
 * removed from the hash once emptied; Clear drops the scripts and the log together.
 */
#include "framework/ScriptedModal.h"

#include <QPointer>

#include "framework/TestFailure.h"

namespace framework {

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

    // The QPointer turns null if the script deletes the window, so the check after the script
    // never reads a destroyed widget.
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
