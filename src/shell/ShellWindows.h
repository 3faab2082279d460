#pragma once

class QuandrixApp;

// Points the application's launcher and about requests at the shell's windows.
void InstallShellWindows(QuandrixApp& app);
