// The host's main window: the map and the camera view of the flight, a status panel, the
// host's menus with the module's pop-up among them, and the flight at 1 to 32 times real time.
#ifndef TAILWISP_HOSTSIM_WINDOW_H
#define TAILWISP_HOSTSIM_WINDOW_H

#include <windows.h>

#include <string>

// Creates the main window, hidden, of the class modules look the host up by, titled
// "PROGRAM - FLIGHT". It takes the host's tick message whether it is shown or not, and flies a
// flight file dropped on it or chosen from its Flights menu. Null when it cannot be created.
HWND Window_Create(const char* programName, const std::string& flightName);

// The command id of the module's pop-up item that reads `itemText` (without its mnemonic
// marker), as the module's menu gives it; 0 while the module shows no such item.
UINT Window_ModuleCommand(HWND window, const char* itemText);

// The interactive run: shows the window, flies the session's aircraft at `playbackSpeed` times
// real time (1 to 32; the menu and the keys + and - change it) and ticks the module, its
// clock running with the flight, until the window is closed. Returns the program's exit status.
int Window_Run(HWND window, int playbackSpeed);

// Puts the aircraft `seconds` into the flight, as the slider under the status panel does: the
// simulator's slew, after which the module's next pass starts where the aircraft now is.
void Window_GoTo(double seconds);

#endif
