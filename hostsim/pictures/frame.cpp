// A frame of a headless run: the map and the camera view side by side, labelled, captioned.
#include "hostsim/pictures/frame.h"

#include <cmath>
#include <cstdio>

#include "hostsim/flight/earth.h"
#include "hostsim/pictures/camera_view.h"
#include "hostsim/pictures/raster.h"
#include "hostsim/pictures/text.h"

static const int MAP_SIZE = 300;                       // pixels, square
static const int CAPTION_HEIGHT = TEXT_LABEL_HEIGHT + 4;   // pixels under both halves
static const int LABEL_MARGIN = 6;                     // pixels from a half's top left corner to its label
static const double MAP_MIN_METRES = 600.0;            // the map's width at the slowest
static const double MAP_ACROSS_SECONDS = 30.0;         // of flight across the map, so that a pass fills it

static std::string Caption(const Flight& flight, double seconds, int pass, const std::string& note)
{
    char text[96];
    if (pass > 0)
        std::snprintf(text, sizeof text, "   t = %.1f s   pass %d", seconds, pass);
    else
        std::snprintf(text, sizeof text, "   t = %.1f s   no pass yet", seconds);
    return flight.Name + text + (note.empty() ? "" : "   " + note);
}

std::string Frame_ZoomWords(double zoom)
{
    char text[64];
    std::snprintf(text, sizeof text, "zoom %.2g, %.0f degrees across", zoom, CameraView_Degrees(zoom));
    return text;
}

Image Frame_Compose(const Flight& flight, const MapScene& scene, const FlightState& aircraft, const Viewpoint& view,
                    bool viewWritten, int pass, const std::string& note, double zoom)
{
    Image frame = Image_Make(MAP_SIZE + CAMERA_VIEW_WIDTH, CAMERA_VIEW_HEIGHT + CAPTION_HEIGHT);
    Image map = Image_Make(MAP_SIZE, MAP_SIZE);
    Image camera = Image_Make(CAMERA_VIEW_WIDTH, CAMERA_VIEW_HEIGHT);
    const double across = std::fmax(MAP_MIN_METRES, aircraft.SpeedKnots * METRES_PER_SECOND_PER_KNOT * MAP_ACROSS_SECONDS);
    Map_Draw(&map, flight, scene, aircraft, view, viewWritten, across);
    CameraView_Draw(&camera, flight, aircraft, view, viewWritten, zoom);
    Text_DrawLabel(&camera, LABEL_MARGIN, LABEL_MARGIN,
                   viewWritten ? "the viewpoint's view, " + Frame_ZoomWords(zoom) : "from behind the aircraft: no viewpoint yet",
                   TEXT_INK, TEXT_PLATE);
    Image_Paste(&frame, map, 0, 0);
    Image_Paste(&frame, camera, MAP_SIZE, 0);
    Raster_Rectangle(&frame, 0, CAMERA_VIEW_HEIGHT, frame.Width, CAPTION_HEIGHT, TEXT_PLATE);
    Text_Draw(&frame, LABEL_MARGIN, CAMERA_VIEW_HEIGHT + (CAPTION_HEIGHT - TEXT_GLYPH_HEIGHT) / 2,
              Caption(flight, aircraft.Seconds, pass, note), TEXT_INK);
    static_assert(MAP_SIZE + CAMERA_VIEW_WIDTH == FRAME_WIDTH && CAMERA_VIEW_HEIGHT + CAPTION_HEIGHT == FRAME_HEIGHT,
                  "the frame's size as frame.h states it");
    return frame;
}
