// Posted messages delivered to the modules' hooks without the platform's queue.
// Posted messages delivered as GetMessage and DispatchMessage deliver them, without the
// platform's queue: a headless run's ticks. Under Wine every post and every fetch is a round
// trip to its server, a thousand times the module's own tick; a run of hours would take hours.
// The modules' WH_GETMESSAGE hooks are recorded as they install them while loading, and their
// hand-on to the next hook passes through the host, which carries the chain on itself.
#ifndef TAILWISP_HOSTSIM_DIRECT_TICK_H
#define TAILWISP_HOSTSIM_DIRECT_TICK_H

#include <windows.h>

// Until DirectTick_EndLoad, user32's SetWindowsHookExA as modules import it records each
// WH_GETMESSAGE hook, installing it as asked all the same. False when user32 exports no
// such function.
bool DirectTick_BeginLoad(void);

// After `module` has loaded: its CallNextHookEx goes through the host. False when the module
// does not import it (it hands nothing on, or not by name).
bool DirectTick_Adopt(HMODULE module);

// user32's SetWindowsHookExA as it was.
void DirectTick_EndLoad(void);

// Whether a message can be delivered directly: some module hooked the queue while loading,
// and every module loaded hands on through the host.
bool DirectTick_Ready(void);

// Delivers `message` for `window` as if posted and then fetched with PeekMessage(PM_REMOVE)
// and dispatched: the recorded hooks, last installed first, each handing on to the next, then
// the window procedure with what the hooks left of it (none for a message they consumed).
void DirectTick_Post(HWND window, UINT message);

// Forgets the recorded hooks: their modules are being unloaded.
void DirectTick_Forget(void);

#endif
