#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace framework {

// Every window shown modally goes through the installed seam.
class ModalSeam {
public:
    virtual ~ModalSeam();

    // Shows window modally and returns once it has been hidden (or destroyed).
    // className names the window's class, for the test implementation's scripts.
    virtual void RunModal(QWidget& window, const QString& className) = 0;

    // The installed seam; a RealModal until another is installed.
    static ModalSeam& Get();
    // Replaces the installed seam; nullptr installs a RealModal.
    static void Install(std::unique_ptr<ModalSeam> seam);
};

// Application-modal window with a local event loop that ends when the window hides.
class RealModal : public ModalSeam {
public:
    void RunModal(QWidget& window, const QString& className) override;
};

// For tests: each showing of a window runs the next script queued for its class,
// with the window shown; the script sets controls and pushes a button that hides
// the window. A window without a script, or still visible after its script, is a
// test failure and is hidden, so a test never waits on a person.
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
