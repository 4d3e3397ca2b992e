// The map of a run: the track the flight will fly, planned with the flight model, what has
// been flown and where the passes started, drawn top-down, north up, with a scale bar.
#ifndef TAILWISP_HOSTSIM_MAP_H
#define TAILWISP_HOSTSIM_MAP_H

#include <cstddef>
#include <vector>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/flight.h"
#include "hostsim/host/viewpoint.h"
#include "hostsim/pictures/image.h"

// What the map shows beyond the aircraft and the viewpoint.
struct MapScene {
    double OriginLatitude, OriginLongitude;  // degrees: the centre of the planned track
    double MetresAcross;                     // the map's width and height in metres
    std::vector<EastNorth> Planned;          // the whole track, metres from the origin
    std::vector<EastNorth> Flown;            // the track flown so far
    std::vector<EastNorth> Anchors;          // viewpoints at the start of each pass so far
    std::vector<size_t> AnchorsFlown;        // for each anchor, the points of Flown when it came
    int Flight = 0;                          // flights recorded over: one more at each Map_NewFlight
};

// The colours of marks the map's legend names.
static const Rgb MAP_FLOWN_COLOUR = {31, 78, 156};      // the track flown
static const Rgb MAP_VIEWPOINT_COLOUR = {192, 57, 43};  // the viewpoint and the pass starts
static const Rgb MAP_SIGHT_COLOUR = {224, 160, 0};      // the line from the viewpoint to the aircraft

// A scene fitted around the track that `flight` will fly, flown in steps of `stepSeconds`:
// Planned holds every step's point, or, for a track of more steps than MAP_MOST_PLANNED_POINTS,
// evenly spaced steps' points and the last (the extent is taken from every step).
static const size_t MAP_MOST_PLANNED_POINTS = 20000;
MapScene Map_Plan(const Flight& flight, double stepSeconds);

// Adds the aircraft's position to the flown track and, for a pass start, the viewpoint to the
// anchors.
void Map_Record(MapScene* scene, const FlightState& aircraft, const Viewpoint& view, bool passStart);

// The aircraft is back at its start: the flown track and the anchors begin again.
void Map_NewFlight(MapScene* scene);

// The map over the whole image, north up: planned track, flown track, anchors, the aircraft
// and the viewpoint with the sight line between them, a north arrow at the top right, a
// scale bar of a round length (1, 2 or 5 times a power of ten metres) at the bottom left, and
// at the top left a legend: each mark as drawn, named in hostsim/pictures/legend.h's words.
// With `followMetres` > 0 the map is that many metres across, centred on the aircraft; with
// 0 it shows the whole planned track.
void Map_Draw(Image* image, const Flight& flight, const MapScene& scene, const FlightState& aircraft,
              const Viewpoint& view, bool viewWritten, double followMetres = 0.0);

// The parts of the whole-track map that only grow (grid, runway, planned track, the track flown
// and the pass starts), kept drawn between repaints, so that a repaint draws only what is new
// and costs the same at any length of flight.
struct MapLayer {
    Image Picture;             // what is drawn so far
    int Flight = -1;           // the scene's flight it shows; -1 before the first drawing
    size_t FlownDrawn = 0;     // points of the scene's Flown drawn
    size_t AnchorsDrawn = 0;   // anchors drawn
};

// Brings the layer up to date with `scene` at `width` x `height` pixels: draws it anew for a
// new size or flight, else only the segments and anchors recorded since the last call.
// Returns the segments and anchors it drew.
size_t Map_UpdateLayer(MapLayer* layer, int width, int height, const Flight& flight, const MapScene& scene);

// The whole-track map (Map_Draw with followMetres 0, the same pixels) from an up-to-date layer:
// the layer, then the aircraft, the viewpoint and the marks over it.
void Map_DrawOverLayer(Image* image, const MapLayer& layer, const MapScene& scene, const FlightState& aircraft,
                       const Viewpoint& view, bool viewWritten);

#endif
