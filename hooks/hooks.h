// The module's way into the host: two message hooks on the host's user-interface thread,
// both handing what they see to Host_DispatchMessage (hooks/dispatch.h).
#ifndef TAILWISP_HOOKS_HOOKS_H
#define TAILWISP_HOOKS_HOOKS_H

#include <windows.h>

// WH_CALLWNDPROC hook: lParam is the CWPSTRUCT of a message sent to a window of the thread.
// A consumed command has its record's hwnd and message cleared and goes no further down
// the chain; everything else goes on untouched.
LRESULT CALLBACK Hook_CallWndProc(int code, WPARAM wParam, LPARAM lParam);

// WH_GETMESSAGE hook: lParam is the MSG taken from the queue. Only removed messages
// (wParam PM_REMOVE) are looked at, so a message peeked at first is handled once, when it
// is removed. A consumed command reaches the host as WM_NULL for no window.
LRESULT CALLBACK Hook_GetMessage(int code, WPARAM wParam, LPARAM lParam);

#endif
