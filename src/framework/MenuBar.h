#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/MenuItem.h"

namespace framework {

class MenuDispatcher;

// The root of a menu model: its entries are the menus, in bar order. One model
// serves every window; each window shows it in a menu bar of its own (MenuBarView),
// and the model's dispatcher delivers the commands chosen there.
class MenuBar : public MenuItem {
public:
    MenuBar();
    ~MenuBar() override;

    // The menu with the name, nullptr when there is none.
    MenuItem* Menu(const QString& name) const { return Child(name); }
    // Any entry of the bar by name, or by name and index for item array members.
    MenuItem* FindItem(const QString& name) const { return Find(name); }
    MenuItem* FindItem(const QString& name, int index) const { return Find(name, index); }
    // Every entry below the bar, depth first in display order (menus included).
    std::vector<MenuItem*> AllItems() const;

    // Adds member to the item array with member's name: it goes right after the
    // array's last member, with the next free index. Throws NilObjectException
    // when the bar holds no array of that name.
    MenuItem* AddArrayMember(std::unique_ptr<MenuItem> member);

    // The model every document window shows (WindowKind::Document); nullptr
    // until the program sets one. The program keeps it alive while it is set.
    static MenuBar* Shared();
    static void SetShared(MenuBar* model);
    // The entry with the Quit role; nullptr when there is none.
    MenuItem* QuitItem() const;
    // The keys of the shared model's Quit entry; Ctrl+Q when there is no shared
    // model or it has no Quit entry with keys. A window that shows no menu bar
    // (a full-screen run) answers these keys alone, so that the program's way
    // out is reachable from it too.
    static QKeySequence QuitKeys();
    // Takes the program's way out as File > Quit does: the shared model's Quit
    // entry goes to the handler bound to it (the application's), else
    // Application::RequestQuit.
    static void ChooseQuit();

    // Handlers and the enabling pass of this bar.
    MenuDispatcher& Dispatcher() { return *dispatcher_; }

    // Calls observer with every change of an entry of the bar (the entry and what
    // changed; a Structure change comes with the entry whose entries changed), and
    // once with nullptr when the bar goes away. Returns an id for RemoveObserver.
    using Observer = std::function<void(MenuItem*, MenuChange)>;
    int AddObserver(Observer observer);
    void RemoveObserver(int id);
    void Notify(MenuItem* item, MenuChange change);

private:
    std::unique_ptr<MenuDispatcher> dispatcher_;
    std::map<int, Observer> observers_;
    int nextObserver_ = 1;
};

} // namespace framework
