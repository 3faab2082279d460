/*
 * Holds one process-wide map from class name to maker, which RegisterWindowClass fills and
 * NewWindow and WindowClasses read; QMap keeps its keys sorted.
 */
#include "framework/WindowFactory.h"

#include <QMap>

#include "framework/Window.h"

namespace framework {

namespace {
QMap<QString, WindowMaker>& Makers() {
    // Built on first use, so registration during other files' static initialisation finds the map
    // ready.
    static QMap<QString, WindowMaker> makers;
    return makers;
}
} // namespace

void RegisterWindowClass(const QString& className, WindowMaker make) {
    if (make)
        Makers().insert(className, std::move(make));
    else
        Makers().remove(className);
}

std::unique_ptr<Window> NewWindow(const QString& className) {
    const auto found = Makers().constFind(className);
    if (found == Makers().constEnd()) return nullptr;
    return (*found)();
}

QStringList WindowClasses() { return Makers().keys(); }

} // namespace framework
