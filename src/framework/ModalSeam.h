#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace framework {

// While it exists, nothing; when it ends, the window that was active when it was
// made becomes active again, if it is still shown and another has taken its
// place (or none has it). Every real modal display keeps one around itself, so
// that after a message, a chooser or a modal window closes the keyboard is back
// in the window that was in front, and its shortcuts work again.
class KeepFrontWindow {
public:
    KeepFrontWindow();
    ~KeepFrontWindow();
    KeepFrontWindow(const KeepFrontWindow&) = delete;
    KeepFrontWindow& operator=(const KeepFrontWindow&) = delete;

    // The window that was active when this was made; nullptr when none was or it is gone.
    QWidget* Front() const { return front_; }

private:
    QPointer<QWidget> front_;
};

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

// Application-modal window with a local event loop that ends when the window
// hides; then the window that was in front is active again (KeepFrontWindow).
class RealModal : public ModalSeam {
public:
    void RunModal(QWidget& window, const QString& className) override;
};

} // namespace framework
