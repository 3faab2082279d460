#include "framework/SystemSeam.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace framework {

namespace {
std::unique_ptr<SystemSeam>& Installed() {
    static std::unique_ptr<SystemSeam> seam;
    return seam;
}
} // namespace

// ---- SystemSeam

SystemSeam::~SystemSeam() = default;

SystemSeam& SystemSeam::Get() {
    auto& seam = Installed();
    if (!seam) seam = std::make_unique<RealSystem>();
    return *seam;
}

void SystemSeam::Install(std::unique_ptr<SystemSeam> seam) {
    Installed() = seam ? std::move(seam) : std::make_unique<RealSystem>();
}

// ---- RealSystem

void RealSystem::ShowURL(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

bool RealSystem::LaunchFile(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

void RealSystem::Beep() { QApplication::beep(); }

void RealSystem::Quit() { QCoreApplication::quit(); }

// ---- RecordingSystem

void RecordingSystem::ShowURL(const QString& url) { calls_.append(QStringLiteral("ShowURL ") + url); }

bool RecordingSystem::LaunchFile(const QString& path) {
    calls_.append(QStringLiteral("LaunchFile ") + path);
    return launchSucceeds_;
}

void RecordingSystem::Beep() { calls_.append(QStringLiteral("Beep")); }

void RecordingSystem::Quit() { calls_.append(QStringLiteral("Quit")); }

} // namespace framework
