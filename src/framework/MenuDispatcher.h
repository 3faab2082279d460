#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QWidget;

namespace framework {

class MenuBar;
class MenuItem;

// A command handler: gets the chosen entry's Index (kNoMenuIndex outside item
// arrays) and answers whether it handled the command.
using MenuHandler = std::function<bool(int index)>;
// An enabling callback: enables the entries that apply; front is the front window
// (nullptr when there is none).
using MenuEnabler = std::function<void(QWidget* front)>;

// The handlers one object (a window or the application) binds by entry name,
// names matched without regard to case, and its enabling callback.
class MenuBindings {
public:
    // Binds handler to name, replacing what was bound; an empty handler unbinds.
    void Bind(const QString& name, MenuHandler handler);
    void Unbind(const QString& name);
    bool Binds(const QString& name) const { return handlers_.contains(name.toCaseFolded()); }
    // The handler bound to name, or nullptr.
    const MenuHandler* Handler(const QString& name) const;

    void SetEnabler(MenuEnabler enabler) { enabler_ = std::move(enabler); }
    const MenuEnabler& Enabler() const { return enabler_; }

private:
    QHash<QString, MenuHandler> handlers_;
    MenuEnabler enabler_;
};

// Runs one event of the menus (a command, a shortcut, the enabling pass as a menu
// opens) so that no exception escapes into the event loop.
using MenuEventRunner = std::function<void(const std::function<void()>& event)>;

// Delivers the commands of one menu bar: the front window's handlers first, then
// the application's; runs the enabling pass before a menu opens or a shortcut fires.
class MenuDispatcher {
public:
    explicit MenuDispatcher(MenuBar& bar);
    ~MenuDispatcher();

    MenuBindings& Application() { return application_; }
    // The bindings of window (its top-level window), made at first use and
    // dropped when the window is destroyed.
    MenuBindings& Window(QWidget* window);
    bool HasWindowBindings(QWidget* window) const;
    // How many windows have bindings.
    int WindowBindingsCount() const { return static_cast<int>(windows_.size()); }

    // The enabling pass: every entry below the menus is enabled when it has
    // AutoEnable and disabled otherwise (separators aside); then the front
    // window's enabling callback runs, then the application's.
    void UpdateEnabling(QWidget* front);

    // Delivers item as chosen in front: to the handler front binds to its name;
    // when front binds none or its handler answers false, to the application's.
    // A Quit entry that no handler answers quits through SystemSeam once the
    // application's quit handler agrees (Application::AskToQuit). Does not
    // look at Enabled. Returns whether a handler answered true.
    bool Dispatch(QWidget* front, const MenuItem& item);

    // The entry a key press in front chooses, as things are now: among the
    // entries with that key that are enabled and shown, the first that front
    // binds, else the first the application binds, else the first; nullptr when
    // none is enabled and shown.
    MenuItem* ShortcutTarget(QWidget* front, const QKeySequence& keys) const;
    // A key press in front: runs the enabling pass, then dispatches the
    // ShortcutTarget, so exactly one handler chain runs. Returns false when no
    // enabled entry has the key.
    bool ActivateShortcut(QWidget* front, const QKeySequence& keys);

    // The runner through which the window menu bars deliver their events; the
    // application installs one that reports escaping exceptions. Without one an
    // escaping exception is logged and dropped. Calls made directly on the
    // dispatcher are not wrapped.
    void SetEventRunner(MenuEventRunner runner) { runner_ = std::move(runner); }
    void RunEvent(const std::function<void()>& event);

private:
    const MenuBindings* WindowBindings(QWidget* window) const;

    MenuBar& bar_;
    MenuBindings application_;
    std::map<QWidget*, MenuBindings> windows_;
    MenuEventRunner runner_;
    QObject guard_; // ends the window-destroyed connections with the dispatcher
};

} // namespace framework
