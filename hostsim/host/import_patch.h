// Redirection of a loaded module's imports, as a host may do to a module it has loaded: the
// stand-in simulator runs the module on a simulated clock, the tests on a scripted one.
#ifndef TAILWISP_HOSTSIM_IMPORT_PATCH_H
#define TAILWISP_HOSTSIM_IMPORT_PATCH_H

#include <windows.h>

// Replaces the import `function` from `dll` (case-insensitive) in the import address table of
// `module` with `replacement`. Returns what stood there before, or null when the module does
// not import it by name. Works on the running program's own module as well.
void* ImportPatch_Redirect(HMODULE module, const char* dll, const char* function, void* replacement);

// Replaces the export `function` of the loaded `dll` with `replacement` for every import the
// loader resolves from now on, and GetProcAddress: the modules loaded while it stands get the
// replacement where they import the function. Returns the export's address before, or null
// when the DLL exports no such name. A 32-bit program's: the export table holds offsets from
// the DLL's base, which reach any address of the process modulo 2^32.
void* ImportPatch_RedirectExport(HMODULE dll, const char* function, void* replacement);

#endif
