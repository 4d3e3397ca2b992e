// The Windows half of the simulator's side: its viewpoint page at the fixed address and the
// hand-over of its panel services to a loaded module.
#ifndef TAILWISP_HOSTSIM_HOST_SIDE_WIN32_H
#define TAILWISP_HOSTSIM_HOST_SIDE_WIN32_H

#include <windows.h>

#include <cstdint>

#include "hostsim/host/host_side.h"

// Commits the page that holds the viewpoint fields, read-write, and fills it with
// HOSTSIDE_FILL_BYTE. Once per process; later calls only fill it again. False when the
// address range is taken in this process.
bool HostSideWin32_CommitViewpoint(void);

// HOSTSIDE_FILL_BYTE again, everywhere in the page.
void HostSideWin32_FillViewpoint(void);

// The viewpoint fields in this process: HOSTSIDE_VIEWPOINT_BYTES from the fixed address.
// Valid once the page is committed.
const uint8_t* HostSideWin32_Viewpoint(void);

// Whether every byte of the page still holds the fill byte; with `outsideFieldsOnly`, every
// byte but those of the five fields.
bool HostSideWin32_PageUntouched(bool outsideFieldsOnly);

// Stores the address of the panel-services table into every entry of the module's exported
// ImportTable that asks for it, as the host does right after loading a module. False when
// the module exports no ImportTable.
bool HostSideWin32_Link(HMODULE module, void* panelServices);

#endif
