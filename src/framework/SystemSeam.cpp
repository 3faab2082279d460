#include "framework/SystemSeam.h"
#include "framework/SeamSlot.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace framework {

// ---- SystemSeam

SystemSeam::~SystemSeam() = default;

SystemSeam& SystemSeam::Get() { return SeamSlot<SystemSeam, RealSystem>::Get(); }

void SystemSeam::Install(std::unique_ptr<SystemSeam> seam) { SeamSlot<SystemSeam, RealSystem>::Install(std::move(seam)); }

// ---- RealSystem

bool RealSystem::ShowURL(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

bool RealSystem::LaunchFile(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

void RealSystem::Beep() { QApplication::beep(); }

// Called once everything has been asked: ends every running event loop at once,
// without the quit event that asks again.
void RealSystem::Quit() { QCoreApplication::exit(0); }

} // namespace framework
