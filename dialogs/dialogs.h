// The configuration dialog and the About box, both modal, from the module's own resources.
#ifndef TAILWISP_DIALOGS_DIALOGS_H
#define TAILWISP_DIALOGS_DIALOGS_H

#include <windows.h>

// Shows the configuration dialog owned by `owner` and returns once it has ended: IDOK after
// OK, 0 after Cancel, -1 when it cannot be created.
INT_PTR ConfigDialog_Open(HWND owner);

// Shows the About box owned by `owner`: IDOK after "Close", -1 when it cannot be created.
INT_PTR AboutDialog_Open(HWND owner);

#endif
