/*
 * Switches all six seams between their test doubles and their real implementations, and gives
 * tests typed access to the installed doubles. InstallTestSeams also resets Random and the
 * repeat-confirm state so each test starts alike; InstallRealSeams only drops Random's script.
 * Each Test accessor checks the installed seam's dynamic type, so calling TestClock after
 * InstallRealSeams throws instead of returning a wrong reference.
 */
#include "framework/TestSeams.h"

#include "framework/ChooserSeam.h"
#include "framework/Clock.h"
#include "framework/MediaSeam.h"
#include "framework/MessageSeam.h"
#include "framework/ModalSeam.h"
#include "framework/Random.h"
#include "framework/RuntimeException.h"
#include "framework/SystemSeam.h"
#include "framework/WindowUtils.h"

namespace framework {

namespace {
// dynamic_cast gives null when another implementation is installed, and that is turned into a
// RuntimeException naming the wanted class.
template <typename Wanted, typename Seam>
Wanted& Installed(Seam& seam, const char* name) {
    auto* wanted = dynamic_cast<Wanted*>(&seam);
    if (wanted == nullptr)
        throw RuntimeException(QStringLiteral("The test seams are not installed (no %1)").arg(QLatin1String(name)));
    return *wanted;
}
} // namespace

void InstallTestSeams() {
    Clock::Install(std::make_unique<VirtualClock>());
    MessageSeam::Install(std::make_unique<ScriptedMessages>());
    ModalSeam::Install(std::make_unique<ScriptedModal>());
    SystemSeam::Install(std::make_unique<RecordingSystem>());
    ChooserSeam::Install(std::make_unique<ScriptedChooser>());
    MediaSeam::Install(std::make_unique<ScriptedMedia>());
    // A fixed seed makes random draws repeat from run to run.
    Random::Get().Seed(kTestRandomSeed);
    Random::Get().ClearScript();
    WindowUtils::InitRepeatConfirm();
}

void InstallRealSeams() {
    Clock::Install(std::make_unique<RealClock>());
    MessageSeam::Install(std::make_unique<RealMessages>());
    ModalSeam::Install(std::make_unique<RealModal>());
    SystemSeam::Install(std::make_unique<RealSystem>());
    ChooserSeam::Install(std::make_unique<RealChooser>());
    MediaSeam::Install(std::make_unique<RealMedia>());
    // Random's seed is left as the test seams set it; only its scripted numbers are dropped.
    Random::Get().ClearScript();
}

VirtualClock& TestClock() { return Installed<VirtualClock>(Clock::Get(), "VirtualClock"); }

ScriptedMessages& TestMessages() { return Installed<ScriptedMessages>(MessageSeam::Get(), "ScriptedMessages"); }

ScriptedModal& TestModal() { return Installed<ScriptedModal>(ModalSeam::Get(), "ScriptedModal"); }

RecordingSystem& TestSystem() { return Installed<RecordingSystem>(SystemSeam::Get(), "RecordingSystem"); }

ScriptedChooser& TestChooser() { return Installed<ScriptedChooser>(ChooserSeam::Get(), "ScriptedChooser"); }

ScriptedMedia& TestMedia() { return Installed<ScriptedMedia>(MediaSeam::Get(), "ScriptedMedia"); }

} // namespace framework
