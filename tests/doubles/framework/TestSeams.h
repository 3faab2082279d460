#pragma once

#include <QtGlobal>

#include "framework/RecordingSystem.h"
#include "framework/ScriptedChooser.h"
#include "framework/ScriptedMedia.h"
#include "framework/ScriptedMessages.h"
#include "framework/ScriptedModal.h"
#include "framework/VirtualClock.h"

// The test doubles of the seams: a library that only the tests link.
namespace framework {

// The seed the test seams give the random generator.
inline constexpr quint64 kTestRandomSeed = 20240304;

// Installs fresh test implementations of every seam: a VirtualClock, ScriptedMessages,
// ScriptedModal, RecordingSystem, ScriptedChooser and ScriptedMedia; seeds Random with kTestRandomSeed and drops its
// scripted numbers; empties WindowUtils' repeat-confirm state.
void InstallTestSeams();
// Installs the real implementations again.
void InstallRealSeams();

// The installed test seams; each throws RuntimeException when a different
// implementation is installed.
VirtualClock& TestClock();
ScriptedMessages& TestMessages();
ScriptedModal& TestModal();
RecordingSystem& TestSystem();
ScriptedChooser& TestChooser();
ScriptedMedia& TestMedia();

} // namespace framework
