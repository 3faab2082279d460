#pragma once

#include <QString>
#include <QStringList>

#include "framework/SystemSeam.h"

namespace framework {

// Records each call as a text, "ShowURL <url>", "LaunchFile <path>",
// "Beep" or "Quit", and does nothing else.
class RecordingSystem : public SystemSeam {
public:
    bool ShowURL(const QString& url) override;
    bool LaunchFile(const QString& path) override;
    void Beep() override;
    void Quit() override;

    const QStringList& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // What LaunchFile answers; true unless a test says otherwise.
    void SetLaunchSucceeds(bool succeeds) { launchSucceeds_ = succeeds; }
    // What ShowURL answers (no browser could be started: false); true unless a test says otherwise.
    void SetShowURLSucceeds(bool succeeds) { showURLSucceeds_ = succeeds; }

private:
    QStringList calls_;
    bool launchSucceeds_ = true;
    bool showURLSucceeds_ = true;
};

} // namespace framework
