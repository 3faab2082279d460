#include "editor/EditorWindows.h"

#include <QApplication>
#include <QWidget>

#include "framework/MenuBar.h"
#include "framework/MenuItem.h"
#include "shell/QuandrixApp.h"

void EnableMenuItem(const QString& name) {
    if (framework::MenuItem* item = QuandrixApp::MenuBar().FindItem(name)) item->SetEnabled(true);
}

void EnableMenuItem(const QString& name, int index) {
    if (framework::MenuItem* item = QuandrixApp::MenuBar().FindItem(name, index)) item->SetEnabled(true);
}

void QuitWhenNoWindowShown(QuandrixApp& app) {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) return;
    app.RunEvent([&app] { app.QuitRequested(); });
}
