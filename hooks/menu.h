// The module's "Tail&wisp" pop-up in the host's menu bar and its three commands.
#ifndef TAILWISP_HOOKS_MENU_H
#define TAILWISP_HOOKS_MENU_H

#include <windows.h>

// Command identifiers of the pop-up, carried in the low word of WM_COMMAND's wParam.
static const WORD IDM_ACTIVATE_FLYBY = 30720;  // 0x7800, "Activate Fly-by"
static const WORD IDM_CONFIGURE = 30721;       // 0x7801, "Configure..."
static const WORD IDM_ABOUT = 30722;           // 0x7802, "About..."

// Hangs the module's pop-up, with a separator before it, at the end of HostWindow's fourth
// drop-down menu. When that drop-down already holds the pop-up (a host that keeps its menu
// bar), only the check mark of "Activate Fly-by" is brought up to date.
void Menu_Build(void);

#endif
