#pragma once

namespace framework {

// Deliberately does nothing: no code re-enters the event loop in the middle of an
// edit, so no window can change the state an edit is working on.
inline void YieldToBackgroundTasks() {}

} // namespace framework
