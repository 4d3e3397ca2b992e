// A frame of a headless run: the map beside the viewpoint's view, each half labelled with
// what it shows, over a caption with the flight time and the pass.
#ifndef TAILWISP_HOSTSIM_FRAME_H
#define TAILWISP_HOSTSIM_FRAME_H

#include <string>

#include "hostsim/flight/flight.h"
#include "hostsim/host/viewpoint.h"
#include "hostsim/pictures/image.h"
#include "hostsim/pictures/map.h"

static const int FRAME_WIDTH = 780;   // pixels: the map's 300 and the camera view's 480
static const int FRAME_HEIGHT = 317;  // pixels: the camera view's 300 and the caption's 17

// The frame (FRAME_WIDTH x FRAME_HEIGHT): on the left the map following the aircraft, about 30 s of
// flight across, with its legend (Map_Draw); on the right the camera view from the
// viewpoint (from behind the aircraft until the module has written it, as `viewWritten`
// says); below both a caption: the flight's name, the flight time (aircraft.Seconds), the
// pass being flown (`pass`, 1 up; 0 before the first) and `note` when it is not empty. The
// camera view is at `zoom`, and its label says so.
Image Frame_Compose(const Flight& flight, const MapScene& scene, const FlightState& aircraft, const Viewpoint& view,
                    bool viewWritten, int pass, const std::string& note = std::string(), double zoom = 1.0);

// What the camera view's label says of its zoom: "zoom 1.0, 60 degrees across".
std::string Frame_ZoomWords(double zoom);

#endif
