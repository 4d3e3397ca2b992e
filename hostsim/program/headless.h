// The headless run: the session's flight in simulated time, as fast as the module takes its
// ticks, and its files: the trace, the plot, the summary and the camera-view frames.
#ifndef TAILWISP_HOSTSIM_HEADLESS_H
#define TAILWISP_HOSTSIM_HEADLESS_H

#include <windows.h>

#include "hostsim/program/options.h"

// Flies `seconds` of the session's scenario (as Options_RunSeconds gives them) through the
// hidden main window, which carries the tick to the module, writes the files into
// options.OutFolder and prints the summary. Returns the program's exit status.
int Headless_Run(HWND window, const Options& options, double seconds);

#endif
