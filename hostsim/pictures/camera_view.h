// The camera view: what the external viewpoint sees when it looks at the aircraft.
#ifndef TAILWISP_HOSTSIM_CAMERA_VIEW_H
#define TAILWISP_HOSTSIM_CAMERA_VIEW_H

#include "hostsim/flight/flight.h"
#include "hostsim/host/viewpoint.h"
#include "hostsim/pictures/image.h"

// The size the stand-in shows the camera view at, in the window and in a headless run's
// frames alike.
static const int CAMERA_VIEW_WIDTH = 480;   // pixels
static const int CAMERA_VIEW_HEIGHT = 300;  // pixels

// Sky, ground with a grid every 100 m, the runway, and the aircraft seen from the viewpoint,
// looking straight at it with a fixed zoom, over the whole image. Before the module has
// written the viewpoint (`viewWritten` false) the camera sits behind the aircraft.
void CameraView_Draw(Image* image, const Flight& flight, const FlightState& aircraft, const Viewpoint& view,
                     bool viewWritten);

#endif
