#pragma once

#include <QString>

// What the editor's windows (the questionnaire editor, the data viewer) share
// about their menus.

// Enables the menu bar's item of that name (the entry at index of a menu whose
// entries share the name), when there is one.
void EnableMenuItem(const QString& name);
void EnableMenuItem(const QString& name, int index);
