#pragma once

class QuandrixApp;

// How the program is put together at start-up, in one place for the program and
// for the tests alike: the program, not Qt, deciding when it ends (no window's
// closing ends it by Qt's quit when the last window closes), a file-size limit
// made a failed write, the settings dialogs and item editors registered by class
// name, the dialog runner and the password prompt behind the document's hooks,
// the file types, the editor windows, and the application's launcher and about
// windows.
//
// Seams::Real also puts the program's own dialogs behind the message seam and
// lets the application ask the media engine whether movies can be played; a test
// keeps the scripted seams it installed itself.
enum class ProgramSeams { Real, Test };
void InstallProgram(QuandrixApp& app, ProgramSeams seams);

// How the application asks the media engine whether movies can be played (part
// of ProgramSeams::Real): through the installed media seam, once the first
// window is on screen.
void InstallMultimediaCheck(QuandrixApp& app);
