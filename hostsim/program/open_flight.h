// Another flight for the window: chosen from the Flights menu or dropped on the window.
#ifndef TAILWISP_HOSTSIM_OPEN_FLIGHT_H
#define TAILWISP_HOSTSIM_OPEN_FLIGHT_H

#include <windows.h>

// The Flights menu's "Open flight..." item: asks for a scenario (.txt) or a recorded flight
// (.igc) with the system's Open dialog and flies it (OpenFlight_Load). Nothing happens when the
// dialog is cancelled.
void OpenFlight_Choose(HWND window);

// A file dropped on the window (WM_DROPFILES): the first of them is flown; the drop is finished.
void OpenFlight_Drop(HWND window, HDROP drop);

// Reads the flight at `path` (UTF-8) and flies it from its start in place of the current one,
// with the module as it is (its settings stay, the file's setting lines are not applied). A
// file that cannot be read gets a message box with the reader's one-line error, and the
// current flight flies on. True when the new flight flies.
bool OpenFlight_Load(HWND window, const char* path);

#endif
