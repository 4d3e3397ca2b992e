// Drives the module's real dialogs as a person would: the dialog runs its modal loop on the
// calling thread, a second thread waits for it to appear, then types, clicks and presses keys.
// The program stands in for the module: its own resources are the module's.
#ifndef TAILWISP_TESTS_DIALOG_DRIVER_H
#define TAILWISP_TESTS_DIALOG_DRIVER_H

#include <windows.h>

#include <functional>

// A visible top-level window standing in for the simulator's main window, its outer
// top-left corner at (x, y) on the screen, in pixels.
HWND Driver_CreateOwner(int x, int y, int width, int height);

// Calls `open(owner)` on this thread and, on a second thread, `drive(dialog)` once the
// dialog with caption `caption` is visible. Fails the test (and ends the dialog with IDOK)
// when the dialog does not appear or is still open 10 s after `drive` has returned.
INT_PTR Driver_Run(INT_PTR (*open)(HWND), HWND owner, const char* caption,
                   const std::function<void(HWND)>& drive);

// What a person does, from the driving thread. Every call returns once the dialog's thread
// has handled it, except Driver_PressKey and Driver_CloseBox, whose keys and commands go
// through the dialog's message loop (as a keyboard's do) and are posted.
void Driver_Type(HWND dialog, int control, const char* text);  // selects the field's text, deletes it, types
void Driver_Click(HWND dialog, int control);                   // a click on a button, radio or check box
void Driver_PressKey(HWND dialog, WORD virtualKey);            // a key pressed in the focused control
void Driver_CloseBox(HWND dialog);                             // the caption's close button

// The control that has the keyboard focus on the dialog's thread.
HWND Driver_Focus(HWND dialog);
// Waits (up to 10 s) until `control` has the focus; false when it never does.
bool Driver_WaitForFocus(HWND dialog, int control);

#endif
