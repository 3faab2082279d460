/*
 * Keeps command handlers by case-folded entry name, one set for the application and one per
 * top-level window, and routes each chosen entry or shortcut through them. Window bindings are
 * keyed by the widget's top-level window and erased when that window is destroyed. UpdateEnabling
 * first resets every command from its AutoEnable and then lets the callbacks adjust it.
 * ActivateShortcut runs that pass before picking its target, so the choice sees current Enabled
 * states. RunEvent wraps one menu event in the installed runner, or logs and drops what it throws.
 */
#include "framework/MenuDispatcher.h"

#include <QWidget>
#include <QtDebug>
#include <exception>

#include "framework/Application.h"
#include "framework/MenuBar.h"
#include "framework/RuntimeException.h"

namespace framework {

namespace {

// A child widget passed as front finds its window's bindings, and nullptr stays nullptr.
QWidget* TopLevel(QWidget* window) { return window ? window->window() : nullptr; }

} // namespace

void MenuBindings::Bind(const QString& name, MenuHandler handler) {
    // An empty handler unbinds, so Handler never hands out an empty function to call.
    if (!handler) {
        Unbind(name);
        return;
    }
    // Folding the key makes "Save" and "SAVE" share one slot, and insert replaces the handler
    // already there.
    handlers_.insert(name.toCaseFolded(), std::move(handler));
}

void MenuBindings::Unbind(const QString& name) { handlers_.remove(name.toCaseFolded()); }

const MenuHandler* MenuBindings::Handler(const QString& name) const {
    auto it = handlers_.constFind(name.toCaseFolded());
    return it == handlers_.constEnd() ? nullptr : &it.value();
}

MenuDispatcher::MenuDispatcher(MenuBar& bar) : bar_(bar) {}

MenuDispatcher::~MenuDispatcher() = default;

MenuBindings& MenuDispatcher::Window(QWidget* window) {
    window = TopLevel(window);
    auto it = windows_.find(window);
    if (it != windows_.end()) return it->second;
    if (window)
        QObject::connect(window, &QObject::destroyed, &guard_, [this, window] { windows_.erase(window); });
    return windows_[window];
}

bool MenuDispatcher::HasWindowBindings(QWidget* window) const { return WindowBindings(window) != nullptr; }

const MenuBindings* MenuDispatcher::WindowBindings(QWidget* window) const {
    window = TopLevel(window);
    if (!window) return nullptr;
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

void MenuDispatcher::UpdateEnabling(QWidget* front) {
    front = TopLevel(front);
    for (MenuItem* item : bar_.AllItems()) {
        // Skips the bar's own menus and separators. Resetting first lets the callbacks' SetEnabled
        // win, and the application's callback runs last, so it can override the window's.
        if (item->Parent() == &bar_ || item->IsSeparator()) continue;
        item->SetEnabled(item->AutoEnable());
    }
    if (const MenuBindings* window = WindowBindings(front); window && window->Enabler()) window->Enabler()(front);
    if (application_.Enabler()) application_.Enabler()(front);
}

bool MenuDispatcher::Dispatch(QWidget* front, const MenuItem& item) {
    // Copies: a handler may close its window or rebind.
    if (const MenuBindings* window = WindowBindings(front)) {
        if (const MenuHandler* handler = window->Handler(item.Name())) {
            const MenuHandler copy = *handler;
            // A window handler answering false falls through to the application's.
            if (copy(item.Index())) return true;
        }
    }
    if (const MenuHandler* handler = application_.Handler(item.Name())) {
        const MenuHandler copy = *handler;
        // The application's answer is final: if its Quit handler answers false, Dispatch returns
        // false and RequestQuit is not called.
        return copy(item.Index());
    }
    if (item.Role() == MenuRole::Quit) {
        // Even unanswered, Quit goes the program's way out, which asks first.
        Application::RequestQuit();
        return true;
    }
    return false;
}

MenuItem* MenuDispatcher::ShortcutTarget(QWidget* front, const QKeySequence& keys) const {
    if (keys.isEmpty()) return nullptr;
    const MenuBindings* window = WindowBindings(front);
    MenuItem* first = nullptr;
    MenuItem* application = nullptr;
    for (MenuItem* item : bar_.AllItems()) {
        // Menus and submenus (entries with children), separators, disabled entries and hidden
        // entries never take a key.
        if (item->Count() > 0 || item->IsSeparator() || !item->Enabled() || !item->ShownInBar()) continue;
        if (item->KeySequence() != keys) continue;
        // Example: two shown, enabled entries share Ctrl+S, the first bound only by the
        // application and the second by the window; the second is returned at once, and with no
        // bindings the first is.
        if (window && window->Binds(item->Name())) return item;
        if (!application && application_.Binds(item->Name())) application = item;
        if (!first) first = item;
    }
    return application ? application : first;
}

bool MenuDispatcher::ActivateShortcut(QWidget* front, const QKeySequence& keys) {
    UpdateEnabling(front);
    MenuItem* target = ShortcutTarget(front, keys);
    if (!target) return false;
    Dispatch(front, *target);
    // True even if no handler answered: this only reports that some entry had the key.
    return true;
}

void MenuDispatcher::RunEvent(const std::function<void()>& event) {
    if (runner_) {
        runner_(event);
        return;
    }
    // Without a runner each failure is logged and dropped, and a RuntimeException shows its class
    // name and message.
    try {
        event();
    } catch (const RuntimeException& e) {
        qCritical("Menu command failed: %s", qPrintable(e.ClassName() + QStringLiteral(": ") + e.Message));
    } catch (const std::exception& e) {
        qCritical("Menu command failed: %s", e.what());
    } catch (...) {
        qCritical("Menu command failed");
    }
}

} // namespace framework
