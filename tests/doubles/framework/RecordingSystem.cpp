/*
 * Appends one text per call to calls_; the two calls that answer return whatever the test last
 * set, which starts as true.
 */
#include "framework/RecordingSystem.h"

namespace framework {

bool RecordingSystem::ShowURL(const QString& url) {
    calls_.append(QStringLiteral("ShowURL ") + url);
    return showURLSucceeds_;
}

bool RecordingSystem::LaunchFile(const QString& path) {
    calls_.append(QStringLiteral("LaunchFile ") + path);
    return launchSucceeds_;
}

void RecordingSystem::Beep() { calls_.append(QStringLiteral("Beep")); }

void RecordingSystem::Quit() { calls_.append(QStringLiteral("Quit")); }

} // namespace framework
