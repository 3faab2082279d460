/*
 * Builds a tree of menu entries in which each entry owns its children through unique_ptr and keeps
 * a back pointer to its parent. Setters store a value only when it differs, then report the change
 * to the MenuBar at the root through Notify. An entry that is not under a MenuBar reports nothing.
 * Insert and Remove keep parent_ in step with ownership and report a Structure change on the
 * parent. Lookups compare names without regard to case. KeySequenceOf turns a design's shortcut
 * text into a QKeySequence.
 */
#include "framework/MenuItem.h"

#include <QStringList>
#include <algorithm>

#include "framework/MenuBar.h"

namespace framework {

MenuItem::MenuItem(const QString& name, const QString& text, const QString& shortcut, bool autoEnable, int index,
                   MenuRole role)
    : name_(name), text_(text), shortcut_(shortcut), autoEnable_(autoEnable), index_(index), role_(role) {}

MenuItem::~MenuItem() = default;

void MenuItem::SetText(const QString& text) {
    // Setting the same text sends no notification, so the menu bars do no work for an unchanged
    // value.
    if (text == text_) return;
    text_ = text;
    Changed(MenuChange::Property);
}

void MenuItem::SetKeyboardShortcut(const QString& shortcut) {
    if (shortcut == shortcut_) return;
    shortcut_ = shortcut;
    // Reported as Shortcut rather than Property, so the bars can tell a key change apart from a
    // caption change.
    Changed(MenuChange::Shortcut);
}

void MenuItem::SetEnabled(bool enabled) {
    // Every enabling pass calls this for each command, so this early return keeps unchanged
    // entries silent.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed(MenuChange::Property);
}

void MenuItem::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed(MenuChange::Property);
}

MenuItem* MenuItem::Item(int position) const {
    if (position < 0 || position >= Count()) return nullptr;
    return children_[static_cast<size_t>(position)].get();
}

MenuItem* MenuItem::Append(std::unique_ptr<MenuItem> entry) {
    return Insert(Count(), std::move(entry));
}

MenuItem* MenuItem::Insert(int position, std::unique_ptr<MenuItem> entry) {
    if (!entry) return nullptr;
    // Example: with 3 children, Insert(10, e) places e at 3 (the end) and Insert(-1, e) places it
    // at 0.
    position = std::clamp(position, 0, Count());
    // Set before Notify so that Bar() from the new entry already reaches the root.
    entry->parent_ = this;
    MenuItem* added = entry.get();
    children_.insert(children_.begin() + position, std::move(entry));
    if (MenuBar* bar = Bar()) bar->Notify(this, MenuChange::Structure);
    return added;
}

std::unique_ptr<MenuItem> MenuItem::Remove(MenuItem* entry) {
    // Matches by pointer and only among direct children; deeper entries must be removed from their
    // own parent.
    auto it = std::find_if(children_.begin(), children_.end(), [entry](const auto& c) { return c.get() == entry; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<MenuItem> removed = std::move(*it);
    children_.erase(it);
    // Cleared so the detached entry's Bar() finds no bar and its later changes notify nothing.
    removed->parent_ = nullptr;
    if (MenuBar* bar = Bar()) bar->Notify(this, MenuChange::Structure);
    return removed;
}

MenuItem* MenuItem::Child(const QString& name) const {
    for (const auto& c : children_)
        if (c->name_.compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

MenuItem* MenuItem::Child(const QString& name, int index) const {
    for (const auto& c : children_)
        if (c->index_ == index && c->name_.compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

MenuItem* MenuItem::Find(const QString& name) const {
    for (const auto& c : children_) {
        if (c->name_.compare(name, Qt::CaseInsensitive) == 0) return c.get();
        // Pre-order: a child is checked before its descendants, so with Save under both File and
        // Edit, File's Save is found.
        if (MenuItem* found = c->Find(name)) return found;
    }
    return nullptr;
}

MenuItem* MenuItem::Find(const QString& name, int index) const {
    for (const auto& c : children_) {
        if (c->index_ == index && c->name_.compare(name, Qt::CaseInsensitive) == 0) return c.get();
        if (MenuItem* found = c->Find(name, index)) return found;
    }
    return nullptr;
}

bool MenuItem::ShownInBar() const {
    // Stops at the topmost entry without checking it, so the bar's own visibility never counts,
    // and an entry without a parent is always shown.
    for (const MenuItem* item = this; item && item->parent_; item = item->parent_)
        if (!item->visible_) return false;
    return true;
}

MenuBar* MenuItem::Bar() const {
    const MenuItem* root = this;
    while (root->parent_) root = root->parent_;
    // nullptr when the top of the tree is a plain MenuItem, such as a menu built before it is
    // added to a bar.
    return dynamic_cast<MenuBar*>(const_cast<MenuItem*>(root));
}

QKeySequence MenuItem::KeySequenceOf(const QString& shortcut) {
    if (shortcut.trimmed().isEmpty()) return {};
    // The key itself may be "+", so split off modifiers from the front only.
    QString rest = shortcut.trimmed();
    QStringList parts;
    for (;;) {
        // Searching from 1 keeps a leading "+" as the key: "Cmd++" gives modifier Cmd and key "+",
        // and "+" alone is the key "+". Example: "Cmd+Shift+P" becomes "Ctrl+Shift+P".
        const qsizetype plus = rest.indexOf(QLatin1Char('+'), 1);
        if (plus < 0) break;
        const QString modifier = rest.left(plus).trimmed();
        QString qt;
        if (modifier.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0 ||
            modifier.compare(QLatin1String("Command"), Qt::CaseInsensitive) == 0)
            qt = QStringLiteral("Ctrl");
        else if (modifier.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
            qt = QStringLiteral("Shift");
        else if (modifier.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0 ||
                 modifier.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0)
            qt = QStringLiteral("Alt");
        else if (modifier.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0 ||
                 modifier.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0)
            qt = QStringLiteral("Meta");
        else
            return {};
        parts.append(qt);
        rest = rest.mid(plus + 1);
    }
    // Text ending in "+" after its modifiers, such as "Cmd+", names no key.
    if (rest.trimmed().isEmpty()) return {};
    parts.append(rest.trimmed());
    const QKeySequence sequence = QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
    // Rejects text that Qt reads as more than one key combination or as an unknown key.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return {};
    return sequence;
}

void MenuItem::Changed(MenuChange change) {
    // Used by the setters; an entry not under a bar reports its change to no one.
    if (MenuBar* bar = Bar()) bar->Notify(this, change);
}

} // namespace framework
