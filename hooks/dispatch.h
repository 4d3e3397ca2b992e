// The dispatcher behind both message hooks: what the module does with each host message.
#ifndef TAILWISP_HOOKS_DISPATCH_H
#define TAILWISP_HOOKS_DISPATCH_H

#include <windows.h>

// The host's message on which the fly-by advances; it comes again and again to any of the
// host's windows while the simulation runs.
static const UINT TICK_MESSAGE = 0x0466;  // WM_USER + 0x66

// Acts on one host message: ticks on TICK_MESSAGE for any window, builds the menu on
// WM_INITMENU and carries out the three commands on WM_COMMAND for HostWindow. Returns 1
// when the message was one of the commands (consumed), else 0. lParam is not examined.
int Host_DispatchMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
