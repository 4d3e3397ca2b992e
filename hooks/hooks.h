// The module's way into the host: two message hooks on the host's user-interface thread,
// the dispatcher they share, and the "Tail&wisp" pop-up with its three commands.
#ifndef TAILWISP_HOOKS_HOOKS_H
#define TAILWISP_HOOKS_HOOKS_H

#include <windows.h>

// The host's message on which the fly-by advances; it comes again and again to any of the
// host's windows while the simulation runs.
static const UINT TICK_MESSAGE = 0x0466;  // WM_USER + 0x66

// Command identifiers of the module's pop-up, carried in the low word of WM_COMMAND's wParam.
static const WORD IDM_ACTIVATE_FLYBY = 30720;  // 0x7800, "Activate Fly-by"
static const WORD IDM_CONFIGURE = 30721;       // 0x7801, "Configure..."
static const WORD IDM_ABOUT = 30722;           // 0x7802, "About..."

// WH_CALLWNDPROC hook: lParam is the CWPSTRUCT of a message sent to a window of the thread.
// A consumed command has its record's hwnd and message cleared and goes no further down
// the chain; everything else goes on untouched.
LRESULT CALLBACK Hook_CallWndProc(int code, WPARAM wParam, LPARAM lParam);

// WH_GETMESSAGE hook: lParam is the MSG taken from the queue. Only removed messages
// (wParam PM_REMOVE) are looked at, so a message peeked at first is handled once, when it
// is removed. A consumed command reaches the host as WM_NULL for no window.
LRESULT CALLBACK Hook_GetMessage(int code, WPARAM wParam, LPARAM lParam);

// Acts on one host message: ticks on TICK_MESSAGE for any window, builds the menu on
// WM_INITMENU and carries out the three commands on WM_COMMAND for HostWindow. Returns 1
// when the message was one of the commands (consumed), else 0. lParam is not examined.
int Host_DispatchMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Hangs the module's pop-up, with a separator before it, at the end of HostWindow's fourth
// drop-down menu. When that drop-down already holds the pop-up (a host that keeps its menu
// bar), only the check mark of "Activate Fly-by" is brought up to date.
void Menu_Build(void);

#endif
