#pragma once

#include <QKeySequence>
#include <QString>
#include <memory>
#include <vector>

namespace framework {

class MenuBar;

// Where the desktop puts an entry beyond its place in the menus. On Linux the
// About entry stays in its own menu (Help) and the Quit entry in File; the roles
// tell the desktop's menu system what they are, and an unanswered Quit entry
// quits the program.
enum class MenuRole { None, About, Quit };

// What changed in a menu model, for the windows that show it.
enum class MenuChange { Property, Shortcut, Structure };

// The Index of an entry that is no member of an item array.
inline constexpr int kNoMenuIndex = -1;

// One entry of a menu model: a menu of the bar, a submenu, a command or a
// separator (caption "-"). Entries own their entries. Each change of a property
// is shown at once in every window's menu bar made from the model.
class MenuItem {
public:
    explicit MenuItem(const QString& name = QString(), const QString& text = QString(),
                      const QString& shortcut = QString(), bool autoEnable = false,
                      int index = kNoMenuIndex, MenuRole role = MenuRole::None);
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // The name by which handlers are bound and the entry is found; names of item
    // array members are shared and told apart by Index.
    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    bool IsSeparator() const { return text_ == QLatin1String("-"); }
    // The key equivalent as written in a design: modifier names and the key
    // joined by "+", such as "Cmd+Shift+P"; empty for none.
    const QString& KeyboardShortcut() const { return shortcut_; }
    void SetKeyboardShortcut(const QString& shortcut);
    // The key equivalent on this desktop (Cmd is Ctrl); empty for none.
    QKeySequence KeySequence() const { return KeySequenceOf(shortcut_); }
    // True: every enabling pass enables the entry by itself; false: it is
    // disabled unless an enabling callback enables it.
    bool AutoEnable() const { return autoEnable_; }
    void SetAutoEnable(bool autoEnable) { autoEnable_ = autoEnable; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // The member's number within its item array, from 0; kNoMenuIndex for others.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    MenuRole Role() const { return role_; }

    // The entries of this entry, in display order.
    int Count() const { return static_cast<int>(children_.size()); }
    MenuItem* Item(int position) const; // nullptr when out of range
    MenuItem* Parent() const { return parent_; }
    // Appends entry at the end; returns it.
    MenuItem* Append(std::unique_ptr<MenuItem> entry);
    // Inserts entry before position (clamped to 0..Count); returns it.
    MenuItem* Insert(int position, std::unique_ptr<MenuItem> entry);
    // Takes entry (an entry of this one) out and returns it; nullptr if it is none of them.
    std::unique_ptr<MenuItem> Remove(MenuItem* entry);
    // The first of this entry's own entries with the name (without regard to case);
    // with an index, the array member with that Index.
    MenuItem* Child(const QString& name) const;
    MenuItem* Child(const QString& name, int index) const;
    // Like Child, searching this entry's entries and theirs, depth first in display order.
    MenuItem* Find(const QString& name) const;
    MenuItem* Find(const QString& name, int index) const;

    // Whether this entry and every entry above it below the bar are visible.
    bool ShownInBar() const;
    // The bar this entry belongs to, or nullptr while it belongs to none.
    MenuBar* Bar() const;

    // Translates a design's key equivalent: Cmd is Ctrl, Shift is Shift, Option
    // and Alt are Alt, Ctrl and Control are Meta. Empty when the text names no key.
    static QKeySequence KeySequenceOf(const QString& shortcut);

private:
    void Changed(MenuChange change);

    QString name_;
    QString text_;
    QString shortcut_;
    bool autoEnable_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    int index_ = kNoMenuIndex;
    MenuRole role_ = MenuRole::None;
    MenuItem* parent_ = nullptr;
    std::vector<std::unique_ptr<MenuItem>> children_;

    friend class MenuBar;
};

} // namespace framework
