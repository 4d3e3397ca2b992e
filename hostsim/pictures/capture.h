// Pictures of what the display shows: the screen under a window, with whatever menu or
// dialog lies over it. Used by the host's --screenshot and the dialogs' documentation pictures.
#ifndef TAILWISP_HOSTSIM_CAPTURE_H
#define TAILWISP_HOSTSIM_CAPTURE_H

#include <windows.h>

#include "hostsim/pictures/image.h"

// Copies the screen inside the window's frame (its title bar and borders included) into
// *image. False when the display cannot be read.
bool Capture_Window(HWND window, Image* image);

#endif
