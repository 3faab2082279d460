#pragma once

// Registers the section, item conditions and item timings dialogs with the
// window factory under their class names.
void RegisterSettingsDialogs();
