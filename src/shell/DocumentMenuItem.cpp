/*
 * Creates and removes the Window menu's per-document entries: Install adds one to the bar's
 * DocumentMenuItem array, which then owns it, and Close detaches one from its parent menu.
 */
#include "shell/DocumentMenuItem.h"

#include "framework/MenuBar.h"

DocumentMenuItem::DocumentMenuItem()
    : framework::MenuItem(QStringLiteral("DocumentMenuItem"), QStringLiteral("Documents"), QString(), false, 0) {}

DocumentMenuItem* DocumentMenuItem::Install(framework::MenuBar& bar) {
    return static_cast<DocumentMenuItem*>(bar.AddArrayMember(std::make_unique<DocumentMenuItem>()));
}

void DocumentMenuItem::Close(framework::MenuItem* item) {
    if (item == nullptr || item->Parent() == nullptr) return;
    item->Parent()->Remove(item); // the returned owner deletes it
}
