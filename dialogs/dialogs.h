// The configuration dialog and the About box, both modal, from the module's own resources.
#ifndef TAILWISP_DIALOGS_DIALOGS_H
#define TAILWISP_DIALOGS_DIALOGS_H

#include <windows.h>

// Shows the configuration dialog owned by `owner` and returns once it has ended: IDOK after
// OK, 0 after Cancel, -1 when it cannot be created.
INT_PTR ConfigDialog_Open(HWND owner);

// Shows the About box owned by `owner`: IDOK after "Close", -1 when it cannot be created.
INT_PTR AboutDialog_Open(HWND owner);

// ---- Called by the dialog manager, not by the module: use the openers above. ----------

// The configuration dialog's procedure: WM_INITDIALOG and WM_COMMAND are handled (TRUE),
// everything else is left to the dialog manager (FALSE).
INT_PTR CALLBACK ConfigDialog_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Fills the controls from the live settings; TRUE lets the focus go to the first field.
INT_PTR ConfigDialog_OnInit(HWND dialog);
// OK stores the five settings and ends the dialog with IDOK; Cancel ends it with 0.
INT_PTR ConfigDialog_OnCommand(HWND dialog, WPARAM wParam);

// The About box's procedure: it ends only on IDOK ("Close" or Enter).
INT_PTR CALLBACK AboutDialog_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
