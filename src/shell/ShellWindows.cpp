/*
 * Assigns lambdas to the application's ShowLauncher and ShowAbout callbacks so that they open the
 * shell's launcher and about windows.
 */
#include "shell/ShellWindows.h"

#include "shell/QuandrixApp.h"
#include "shell/wndAbout.h"
#include "shell/wndLauncher.h"

void InstallShellWindows(QuandrixApp& app) {
    app.ShowLauncher = [] { wndLauncher::ShowLauncher(); };
    app.ShowAbout = [] { wndAbout::ShowAbout(); };
}
