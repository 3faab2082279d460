#pragma once

// Registers the settings dialogs with the window factory under their class
// names: wndSection (a section's settings), wndConditions (an item's
// conditions), wndTiming (an item's timings) and wndPrefs (the questionnaire's
// settings).
void RegisterSettingsDialogs();
