/*
 * Looks the name up in the application's menu bar, at the given index when there are several
 * entries of that name, and enables the item it finds; when no item is found nothing happens.
 */
#include "editor/EditorWindows.h"

#include "framework/MenuBar.h"
#include "framework/MenuItem.h"
#include "shell/QuandrixApp.h"

void EnableMenuItem(const QString& name) {
    if (framework::MenuItem* item = QuandrixApp::MenuBar().FindItem(name)) item->SetEnabled(true);
}

void EnableMenuItem(const QString& name, int index) {
    if (framework::MenuItem* item = QuandrixApp::MenuBar().FindItem(name, index)) item->SetEnabled(true);
}
