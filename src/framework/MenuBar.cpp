/*
 * Implements the menu model's root. A file-level pointer holds the shared model, which QuitKeys
 * and ChooseQuit read. AllItems walks the whole tree depth first, and the Quit lookup and array
 * insertion search that list. ChooseQuit sends the Quit entry through the shared model's
 * dispatcher, with no window. With no shared model or no Quit entry, it asks Application to quit
 * instead.
 */
#include "framework/MenuBar.h"

#include <algorithm>

#include "framework/Application.h"
#include "framework/MenuDispatcher.h"
#include "framework/RuntimeException.h"

namespace framework {

namespace {

// Pre-order: each entry is pushed before its own entries, so a menu comes before the items inside
// it.
void Collect(const MenuItem& item, std::vector<MenuItem*>& out) {
    for (int i = 0; i < item.Count(); ++i) {
        out.push_back(item.Item(i));
        Collect(*item.Item(i), out);
    }
}

} // namespace

namespace {
MenuBar* sharedModel = nullptr;
} // namespace

MenuBar* MenuBar::Shared() { return sharedModel; }

void MenuBar::SetShared(MenuBar* model) { sharedModel = model; }

MenuItem* MenuBar::QuitItem() const {
    for (MenuItem* item : AllItems())
        if (item->Role() == MenuRole::Quit) return item;
    return nullptr;
}

QKeySequence MenuBar::QuitKeys() {
    const MenuItem* quit = sharedModel != nullptr ? sharedModel->QuitItem() : nullptr;
    // An empty key sequence also falls through to Ctrl+Q.
    if (quit != nullptr && !quit->KeySequence().isEmpty()) return quit->KeySequence();
    return QKeySequence(Qt::CTRL | Qt::Key_Q);
}

void MenuBar::ChooseQuit() {
    MenuBar* bar = sharedModel;
    const MenuItem* quit = bar != nullptr ? bar->QuitItem() : nullptr;
    if (quit == nullptr) {
        Application::RequestQuit();
        return;
    }
    MenuDispatcher& dispatcher = bar->Dispatcher();
    dispatcher.RunEvent([&] { dispatcher.Dispatch(nullptr, *quit); });
}

MenuBar::MenuBar() : dispatcher_(std::make_unique<MenuDispatcher>(*this)) {}

MenuBar::~MenuBar() {
    if (sharedModel == this) sharedModel = nullptr;
    // Observers get nullptr, telling each view to forget this model.
    Notify(nullptr, MenuChange::Structure);
}

std::vector<MenuItem*> MenuBar::AllItems() const {
    std::vector<MenuItem*> items;
    Collect(*this, items);
    return items;
}

MenuItem* MenuBar::AddArrayMember(std::unique_ptr<MenuItem> member) {
    if (!member) throw NilObjectException(QStringLiteral("MenuBar.AddArrayMember"));
    MenuItem* last = nullptr;
    int highest = -1;
    // Matches names case-insensitively and skips entries without an array index. Example: members
    // indexed 0, 2, 1 in display order give highest 2, so the new member gets 3 and goes after the
    // one indexed 1.
    for (MenuItem* item : AllItems()) {
        if (item->Index() == kNoMenuIndex || item->Name().compare(member->Name(), Qt::CaseInsensitive) != 0)
            continue;
        last = item;
        highest = std::max(highest, item->Index());
    }
    if (!last) throw NilObjectException(QStringLiteral("No item array named ") + member->Name());
    MenuItem* parent = last->Parent();
    int position = 0;
    while (parent->Item(position) != last) ++position;
    member->SetIndex(highest + 1);
    return parent->Insert(position + 1, std::move(member));
}

int MenuBar::AddObserver(Observer observer) {
    const int id = nextObserver_++;
    observers_.emplace(id, std::move(observer));
    return id;
}

void MenuBar::RemoveObserver(int id) { observers_.erase(id); }

void MenuBar::Notify(MenuItem* item, MenuChange change) {
    // A copy: an observer may remove itself.
    const auto observers = observers_;
    for (const auto& [id, observer] : observers)
        if (observers_.count(id)) observer(item, change);
}

} // namespace framework
