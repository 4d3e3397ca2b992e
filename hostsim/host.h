// The simulator's side of the module interface, played by the stand-in host: the viewpoint
// fields at their fixed addresses, the panel-services table, the module's registry key, the
// loading of modules and the clock a headless run gives them.
#ifndef TAILWISP_HOSTSIM_HOST_H
#define TAILWISP_HOSTSIM_HOST_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/flight.h"
#include "hostsim/viewpoint.h"

static const uintptr_t HOST_VIEWPOINT_ADDRESS = 0x20943D50;  // the five fields, 24 bytes
static const UINT HOST_TICK_MESSAGE = 0x0466;                // WM_USER + 0x66

// Host-wide state, on the user-interface thread only. Written by the host's main loop, read
// by LookupVariable and the simulated clock, which the module calls.
extern FlightState HostAircraft;   // what LookupVariable serves
extern uint32_t HostClock;         // milliseconds, what a redirected timeGetTime returns
extern long HostLookups;           // LookupVariable calls so far

// Commits the page of the viewpoint fields, read-write, filled with zeros. False when the
// address range is taken in this process.
bool Host_CommitViewpoint(void);

// A copy of the 24 bytes of the viewpoint area, and whether any of them is still non-zero
// (the module has written it).
bool Host_ReadViewpoint(uint8_t area[VIEWPOINT_AREA_BYTES]);

// Writes one of the module's settings as the module stores it: a REG_SZ decimal text under
// HKLM's Tailwisp key. False, with *error, when the key cannot be written.
bool Host_WriteSetting(const char* name, long value, std::string* error);

// Loads every *.dll of `folder` and, right after each load, stores the panel-services
// table's address into the module's exported ImportTable. With `simulatedClock` the module's
// import of timeGetTime is redirected to HostClock (the module itself is unchanged). Returns
// the modules loaded; *error says why one failed (and loading stops there).
std::vector<HMODULE> Host_LoadModules(const std::string& folder, bool simulatedClock, std::string* error);

// Unloads the modules, last loaded first; each saves its settings on the way out.
void Host_UnloadModules(std::vector<HMODULE>* modules);

// The folder of the running program, with a trailing backslash.
std::string Host_ProgramFolder(void);

// Creates the folder and any missing parents. False when it cannot.
bool Host_MakeFolder(const std::string& path);

#endif
