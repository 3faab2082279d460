#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "framework/ModalSeam.h"

namespace framework {

// Each showing of a window runs the next script queued for its class, with the
// window shown; the script sets controls and pushes a button that hides the
// window. A window without a script, or still visible after its script, is a test
// failure and is hidden, so a test never waits on a person.
class ScriptedModal : public ModalSeam {
public:
    void RunModal(QWidget& window, const QString& className) override;

    void Script(const QString& className, std::function<void(QWidget&)> script);
    // The class names of the scripts not yet used, one entry per script.
    QStringList PendingScripts() const;
    // The class names of the windows shown, in order.
    const QStringList& Shown() const { return shown_; }
    void Clear();

private:
    QHash<QString, QList<std::function<void(QWidget&)>>> scripts_;
    QStringList shown_;
};

} // namespace framework
