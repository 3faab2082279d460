#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace framework {

class Window;

// Windows made by class name: the window folders register a maker per class at
// start-up, and code that may not know the window classes (the dialog runner's
// hook, the item editor lookup) creates them here. Each call makes a new window,
// invisible as designed; the caller owns it.
using WindowMaker = std::function<std::unique_ptr<Window>()>;

// Registers (or replaces) the maker of className; an empty maker removes it.
void RegisterWindowClass(const QString& className, WindowMaker make);
// A new window of className; nullptr for a class that has no maker.
std::unique_ptr<Window> NewWindow(const QString& className);
// The registered class names, sorted.
QStringList WindowClasses();

} // namespace framework
