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

// The field of view across the view's width at zoom 1.0, the simulator's default outside
// view. An assumption: there is no simulator here to measure it on; 60 degrees across a 4:3
// screen is what a default outside view of its time showed to the eye, and zoom z narrows it
// to 2 atan(tan(30 degrees) / z).
static const double CAMERA_VIEW_DEGREES_AT_ZOOM_1 = 60.0;  // degrees, horizontal

// The zooms the view offers, as the simulator's outside views do: from a quarter to eight
// times, each step in or out a factor of CAMERA_VIEW_ZOOM_STEP.
static const double CAMERA_VIEW_ZOOM_LEAST = 0.25;
static const double CAMERA_VIEW_ZOOM_MOST = 8.0;
static const double CAMERA_VIEW_ZOOM_STEP = 1.4142135623730951;  // two steps double the zoom

// The drawn aircraft, a high-winged light aircraft of SCENERY_DEFAULT_SPAN_METRES' span,
// scaled as a whole to the flight's span.
static const double CAMERA_VIEW_AIRCRAFT_LENGTH = 8.0;  // metres, nose to tail, at an 11 m span
static const double CAMERA_VIEW_AIRCRAFT_HEIGHT = 2.7;  // metres, wheels to the fin's top

// The horizontal field of view at `zoom`, degrees.
double CameraView_Degrees(double zoom);

// The zoom `steps` steps in (positive) or out (negative) from `zoom`, kept to the range.
double CameraView_Zoomed(double zoom, int steps);

// Sky, ground with a grid every 100 m fading into the haze, the horizon where it lies (dipped
// by the earth's curve below the eye's level), the runway, and the aircraft seen from the
// viewpoint, looking straight at it at `zoom`, over the whole image. Before the module has
// written the viewpoint (`viewWritten` false) the camera sits behind the aircraft. An eye
// below the ground looks from just above it.
void CameraView_Draw(Image* image, const Flight& flight, const FlightState& aircraft, const Viewpoint& view,
                     bool viewWritten, double zoom = 1.0);

// The row of the horizon in an image of `height` pixels, `width` across, at `zoom`, for an eye
// `metresAboveGround` above the ground looking `elevationDegrees` up (negative: down).
double CameraView_HorizonRow(int width, int height, double zoom, double metresAboveGround, double elevationDegrees);

#endif
