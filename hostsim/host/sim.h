// The stand-in simulator's services to its modules: the aircraft its LookupVariable serves,
// the module's registry key, the loading of modules and the clock the run gives them.
// The contract itself (fields, table, tokens, tick) is the host side's (hostsim/host/host_side.h).
#ifndef TAILWISP_HOSTSIM_SIM_H
#define TAILWISP_HOSTSIM_SIM_H

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "hostsim/flight/aircraft.h"
#include "hostsim/host/host_side.h"

// Simulator-wide state, on the user-interface thread only, read by what the module calls:
// LookupVariable serves SimAircraft, the redirected timeGetTime returns SimClock.
extern FlightState SimAircraft;  // written by the session (program/session.h) only
extern uint32_t SimClock;        // milliseconds; written by the run, headless or in the window, only
extern long SimLookups;          // LookupVariable calls so far, counted by LookupVariable

// Whether the module has written the viewpoint's fields since the last call, and if so a copy
// of the area into `area` (else `area` is left as it was). The page is filled again after each
// read, so that each write shows, one at the same place as the last included.
bool Sim_ReadViewpoint(uint8_t area[HOSTSIDE_VIEWPOINT_BYTES]);

// Writes one of the module's settings as the module stores it: a REG_SZ decimal text under
// HKLM's Tailwisp key. False, with *error, when the key cannot be written.
bool Sim_WriteSetting(const char* name, long value, std::string* error);

// One of the module's settings as the module reads it at load: the registry's text read as a
// decimal number, `absent` when the value is not there.
long Sim_ReadSetting(const char* name, long absent);

// Loads the module at `path` (UTF-8, as every path of the program) and links it to the panel
// services, which serve SimAircraft. With `simulatedClock` the module's import of timeGetTime
// is redirected to SimClock (the module itself is unchanged). Null, with *error saying why (a file that is no module of this host
// among the reasons), when it cannot be used; it is then unloaded again.
HMODULE Sim_LoadModule(const std::string& path, bool simulatedClock, std::string* error);

// Loads every *.dll of `folder`, as Sim_LoadModule does. With `directTicks` (a headless run)
// the hooks they install are recorded for hostsim/host/direct_tick.h. Returns the modules
// loaded; *error says why one failed (and loading stops there).
std::vector<HMODULE> Sim_LoadModules(const std::string& folder, bool simulatedClock, bool directTicks, std::string* error);

// Unloads the modules, last loaded first; each saves its settings on the way out.
void Sim_UnloadModules(std::vector<HMODULE>* modules);

#endif
