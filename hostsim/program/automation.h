// Scripted interactive runs: a module command chosen or the module's menu opened after a
// while, and the end of the run with a picture of the screen (--choose, --open-menu, --after,
// --quit-after, --screenshot).
#ifndef TAILWISP_HOSTSIM_AUTOMATION_H
#define TAILWISP_HOSTSIM_AUTOMATION_H

#include <windows.h>

#include "hostsim/program/options.h"

// Sets up what `options` script for the shown main window. Call once, before its message
// loop; nothing happens when the options script nothing.
void Automation_Start(HWND window, const Options& options);

#endif
