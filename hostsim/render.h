// Pictures of a run, drawn into plain RGB pixel buffers: the camera view (what the external
// viewpoint sees when it looks at the aircraft) and a top-down map of the track.
#ifndef TAILWISP_HOSTSIM_RENDER_H
#define TAILWISP_HOSTSIM_RENDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/earth.h"
#include "hostsim/flight.h"
#include "hostsim/scenario.h"
#include "hostsim/viewpoint.h"

struct Image {
    int Width;
    int Height;
    std::vector<uint8_t> Pixels;  // RGB, rows top to bottom
};

Image Image_Make(int width, int height);

// Copies `from` into `to` with its top left corner at (x, y), clipped to `to`.
void Image_Paste(Image* to, const Image& from, int x, int y);

// Writes a binary PPM (P6). False when the file cannot be written.
bool Image_WritePpm(const Image& image, const std::string& path);

// The camera view: sky, ground with a grid every 100 m, the runway, and the aircraft seen
// from the viewpoint, looking straight at it with a fixed zoom. Before the module has written
// the viewpoint (`viewWritten` false) the camera sits behind the aircraft.
void Render_Camera(Image* image, const Scenario& scenario, const FlightState& aircraft, const Viewpoint& view,
                   bool viewWritten);

// What the map shows beyond the aircraft and the viewpoint.
struct MapScene {
    double OriginLatitude, OriginLongitude;  // degrees: the centre of the planned track
    double MetresAcross;                     // the map's width and height in metres
    std::vector<EastNorth> Planned;          // the whole track, metres from the origin
    std::vector<EastNorth> Flown;            // the track flown so far
    std::vector<EastNorth> Anchors;          // viewpoints at the start of each pass so far
};

// A scene fitted around the track that `scenario` will fly, sampled every `stepSeconds`.
MapScene Map_Plan(const Scenario& scenario, double stepSeconds);

// Adds the aircraft's position to the flown track and, for a pass start, the viewpoint to the
// anchors.
void Map_Record(MapScene* scene, const FlightState& aircraft, const Viewpoint& view, bool passStart);

// The map, north up: planned track, flown track, anchors, the aircraft and the viewpoint
// with the sight line between them. With `followMetres` > 0 the map is that many metres
// across, centred on the aircraft; with 0 it shows the whole planned track.
void Render_Map(Image* image, const Scenario& scenario, const MapScene& scene, const FlightState& aircraft,
                const Viewpoint& view, bool viewWritten, double followMetres = 0.0);

#endif
