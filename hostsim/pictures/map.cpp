// The map of a run: the planned track (flown through the flight model beforehand), the
// track flown, the pass starts, the aircraft and the viewpoint, with a scale and north.
#include "hostsim/pictures/map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "hostsim/pictures/legend.h"
#include "hostsim/pictures/raster.h"
#include "hostsim/pictures/round_number.h"
#include "hostsim/pictures/text.h"

static const Rgb MAP_BACKGROUND = {238, 240, 232};
static const Rgb MAP_GRID = {222, 225, 214};
static const Rgb MAP_PLANNED = {190, 196, 205};
static const Rgb MAP_AIRCRAFT = {20, 20, 20};
static const Rgb MAP_RUNWAY = {84, 84, 88};
static const double MAP_MARGIN = 1.15;  // room around the track

// ---- Planning and recording -------------------------------------------------------------

MapScene Map_Plan(const Flight& flight, double stepSeconds)
{
    MapScene scene = {};
    // First flight: the extent of the track, in metres from the start, and its number of steps.
    double minE = 0, maxE = 0, minN = 0, maxN = 0;
    size_t steps = 0;
    for (FlightState state = Flight_Start(flight);; Flight_Advance(&state, flight, stepSeconds), ++steps) {
        const EastNorth en = Earth_Offset(flight.StartLatitude, flight.StartLongitude, state.Latitude, state.Longitude);
        minE = std::min(minE, en.East);
        maxE = std::max(maxE, en.East);
        minN = std::min(minN, en.North);
        maxN = std::max(maxN, en.North);
        if (Flight_Finished(state, flight))
            break;
    }
    const EarthPosition origin =
        Earth_Position(flight.StartLatitude, flight.StartLongitude, EastNorth{(minE + maxE) * 0.5, (minN + maxN) * 0.5});
    scene.OriginLatitude = origin.Latitude;
    scene.OriginLongitude = origin.Longitude;
    scene.MetresAcross = std::max(std::max(maxE - minE, maxN - minN) * MAP_MARGIN, 1000.0);

    // Second flight: every stride-th point and the last, so that a long scenario keeps the
    // memory of MAP_MOST_PLANNED_POINTS points, not one per step.
    const size_t stride = steps / MAP_MOST_PLANNED_POINTS + 1;
    FlightState state = Flight_Start(flight);
    for (size_t step = 0;; Flight_Advance(&state, flight, stepSeconds), ++step) {
        const bool last = Flight_Finished(state, flight);
        if (step % stride == 0 || last)
            scene.Planned.push_back(Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, state.Latitude, state.Longitude));
        if (last)
            break;
    }
    return scene;
}

void Map_Record(MapScene* scene, const FlightState& aircraft, const Viewpoint& view, bool passStart)
{
    scene->Flown.push_back(Earth_Offset(scene->OriginLatitude, scene->OriginLongitude, aircraft.Latitude, aircraft.Longitude));
    if (passStart) {
        scene->Anchors.push_back(Earth_Offset(scene->OriginLatitude, scene->OriginLongitude, view.Latitude, view.Longitude));
        scene->AnchorsFlown.push_back(scene->Flown.size());
    }
}

void Map_NewFlight(MapScene* scene)
{
    scene->Flown.clear();
    scene->Anchors.clear();
    scene->AnchorsFlown.clear();
    ++scene->Flight;
}

// ---- Scale and north --------------------------------------------------------------------

static const int MARK_MARGIN = 6;             // pixels from the map's edge to its scale and north marks
static const double SCALE_BAR_SHARE = 0.25;   // the bar is at most this share of the map's width
static const int SCALE_BAR_GAP = 4;           // pixels between the bar and its label
static const int NORTH_ARROW_WIDTH = 9;       // pixels
static const int NORTH_ARROW_HEIGHT = 10;     // pixels

static std::string LengthLabel(double metres)
{
    char text[32];
    if (metres >= 1000.0)
        std::snprintf(text, sizeof text, "%g km", metres / 1000.0);
    else
        std::snprintf(text, sizeof text, "%g m", metres);
    return text;
}

// At the bottom left: a bar between two end ticks, as long as its labelled length at
// `pixelsPerMetre`, on a plate.
static void ScaleBar(Image* image, double pixelsPerMetre)
{
    const double maxMetres = image->Width * SCALE_BAR_SHARE / pixelsPerMetre;
    if (!(maxMetres > 0.0) || !std::isfinite(maxMetres))
        return;
    const double metres = RoundNumber_AtMost(maxMetres);
    const int length = static_cast<int>(std::lround(metres * pixelsPerMetre));  // from tick to tick
    if (length < 1)
        return;
    const std::string label = LengthLabel(metres);
    const int x = MARK_MARGIN, y = image->Height - MARK_MARGIN - TEXT_LABEL_HEIGHT;
    const int width = 2 * TEXT_LABEL_PADDING + length + 1 + SCALE_BAR_GAP + Text_Width(label);
    Raster_Rectangle(image, x, y, width, TEXT_LABEL_HEIGHT, TEXT_PLATE);
    const int left = x + TEXT_LABEL_PADDING, top = y + TEXT_LABEL_PADDING, middle = top + TEXT_CAP_HEIGHT / 2;
    Raster_Rectangle(image, left, middle, length + 1, 2, TEXT_INK);
    Raster_Rectangle(image, left, top, 1, TEXT_CAP_HEIGHT, TEXT_INK);
    Raster_Rectangle(image, left + length, top, 1, TEXT_CAP_HEIGHT, TEXT_INK);
    Text_Draw(image, left + length + 1 + SCALE_BAR_GAP, top, label, TEXT_INK);
}

// At the top right: an arrowhead pointing up, with N under it, on a plate.
static void NorthArrow(Image* image)
{
    const int width = NORTH_ARROW_WIDTH + 2 * TEXT_LABEL_PADDING;
    const int height = NORTH_ARROW_HEIGHT + TEXT_LABEL_HEIGHT + TEXT_LABEL_PADDING;
    const int x = image->Width - MARK_MARGIN - width, y = MARK_MARGIN;
    Raster_Rectangle(image, x, y, width, height, TEXT_PLATE);
    const double centre = x + width * 0.5, top = y + TEXT_LABEL_PADDING, base = top + NORTH_ARROW_HEIGHT;
    ScreenTriangle arrow = {};
    arrow.X[0] = centre;
    arrow.Y[0] = top;
    arrow.X[1] = centre - NORTH_ARROW_WIDTH * 0.5;
    arrow.Y[1] = base;
    arrow.X[2] = centre + NORTH_ARROW_WIDTH * 0.5;
    arrow.Y[2] = base;
    arrow.Colour = TEXT_INK;
    Raster_Triangle(image, arrow);
    Text_Draw(image, x + (width - TEXT_GLYPH_WIDTH) / 2, static_cast<int>(base) + TEXT_LABEL_PADDING, "N", TEXT_INK);
}

// ---- The legend ------------------------------------------------------------------------

static const int LEGEND_ROW = TEXT_GLYPH_HEIGHT + 3;  // pixels from one line to the next
static const int LEGEND_SWATCH = 14;                  // pixels: the width of a mark's sample

// At the top left: each mark drawn as the map draws it, with its name, on a plate.
static void Legend(Image* image)
{
    enum Mark { AIRCRAFT, VIEWPOINT, SIGHT, FLOWN, PLANNED, RUNWAY, PASS_START };
    const struct { Mark Kind; const char* Words; } rows[] = {
        {AIRCRAFT, LEGEND_AIRCRAFT}, {VIEWPOINT, LEGEND_VIEWPOINT}, {SIGHT, LEGEND_SIGHT_LINE},
        {FLOWN, LEGEND_FLOWN},       {PLANNED, LEGEND_PLANNED},     {RUNWAY, LEGEND_RUNWAY},
        {PASS_START, LEGEND_PASS_START},
    };
    const int count = static_cast<int>(sizeof rows / sizeof rows[0]);
    int widest = 0;
    for (const auto& r : rows)
        widest = std::max(widest, Text_Width(r.Words));
    const int x = MARK_MARGIN, y = MARK_MARGIN;
    Raster_Rectangle(image, x, y, 4 * TEXT_LABEL_PADDING + LEGEND_SWATCH + widest, 2 * TEXT_LABEL_PADDING + count * LEGEND_ROW - 3,
                     TEXT_PLATE);
    for (int i = 0; i < count; ++i) {
        const int top = y + TEXT_LABEL_PADDING + i * LEGEND_ROW;
        const double left = x + TEXT_LABEL_PADDING, right = left + LEGEND_SWATCH - 1, middle = top + TEXT_CAP_HEIGHT / 2 + 0.5;
        switch (rows[i].Kind) {
        case AIRCRAFT: {
            ScreenTriangle arrow = {};
            arrow.X[0] = right;
            arrow.Y[0] = middle;
            arrow.X[1] = right - 11;
            arrow.Y[1] = middle - 4.5;
            arrow.X[2] = right - 11;
            arrow.Y[2] = middle + 4.5;
            arrow.Colour = MAP_AIRCRAFT;
            Raster_Triangle(image, arrow);
            break;
        }
        case VIEWPOINT:
            Raster_Disc(image, (left + right) * 0.5, middle, 3.5, MAP_VIEWPOINT_COLOUR);
            break;
        case SIGHT:
            Raster_Line(image, left, middle, right, middle, MAP_SIGHT_COLOUR);
            break;
        case FLOWN:
            Raster_Line(image, left, middle, right, middle, MAP_FLOWN_COLOUR);
            break;
        case PLANNED:
            Raster_Line(image, left, middle, right, middle, MAP_PLANNED);
            break;
        case RUNWAY:
            Raster_Rectangle(image, static_cast<int>(left), static_cast<int>(middle) - 1, LEGEND_SWATCH, 3, MAP_RUNWAY);
            break;
        case PASS_START:
            Raster_Disc(image, (left + right) * 0.5, middle, 1.5, MAP_VIEWPOINT_COLOUR);
            break;
        }
        Text_Draw(image, x + 3 * TEXT_LABEL_PADDING + LEGEND_SWATCH, top, rows[i].Words, TEXT_INK);
    }
}

// ---- The map ----------------------------------------------------------------------------

// Metres from the scene's origin to pixels of an image, north up.
namespace {
struct MapView {
    double Scale;       // pixels per metre
    EastNorth Centre;   // metres from the origin at the image's centre
    int Width, Height;  // pixels
    void Pixel(const EastNorth& p, double* x, double* y) const
    {
        *x = Width * 0.5 + (p.East - Centre.East) * Scale;
        *y = Height * 0.5 - (p.North - Centre.North) * Scale;
    }
};
}

static MapView ViewOf(const Image& image, const MapScene& scene, const FlightState& aircraft, double followMetres)
{
    const double across = followMetres > 0.0 ? followMetres : scene.MetresAcross;
    MapView view;
    view.Scale = std::min(image.Width, image.Height) / across;
    view.Centre = followMetres > 0.0
        ? Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, aircraft.Latitude, aircraft.Longitude)
        : EastNorth{0.0, 0.0};
    view.Width = image.Width;
    view.Height = image.Height;
    return view;
}

// The background, the grid, the runway and the planned track.
static void DrawGround(Image* image, const MapView& v, const Flight& flight, const MapScene& scene)
{
    const double across = std::min(image->Width, image->Height) / v.Scale;
    Raster_Rectangle(image, 0, 0, image->Width, image->Height, MAP_BACKGROUND);
    // A grid of round kilometres (or hundreds of metres on a small map).
    const double spacing = across > 5000.0 ? 1000.0 * std::ceil(across / 10000.0) : 100.0;
    const double firstEast = std::floor((v.Centre.East - across) / spacing) * spacing;
    const double firstNorth = std::floor((v.Centre.North - across) / spacing) * spacing;
    for (double k = 0.0; k * spacing <= 2.0 * across + spacing; k += 1.0) {
        double x, y, unused;
        v.Pixel(EastNorth{firstEast + k * spacing, 0.0}, &x, &unused);
        v.Pixel(EastNorth{0.0, firstNorth + k * spacing}, &unused, &y);
        Raster_Line(image, x, 0, x, image->Height, MAP_GRID);
        Raster_Line(image, 0, y, image->Width, y, MAP_GRID);
    }
    if (flight.HasRunway) {
        const EastNorth c = Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, flight.RunwayLatitude, flight.RunwayLongitude);
        const double h = flight.RunwayHeading * HOSTSIM_RADIANS_PER_DEGREE;
        const EastNorth half = {std::sin(h) * flight.RunwayLength * 0.5, std::cos(h) * flight.RunwayLength * 0.5};
        double x0, y0, x1, y1;
        v.Pixel(EastNorth{c.East - half.East, c.North - half.North}, &x0, &y0);
        v.Pixel(EastNorth{c.East + half.East, c.North + half.North}, &x1, &y1);
        const int thickness = std::max(1, static_cast<int>(flight.RunwayWidth * v.Scale * 0.5));
        for (int d = -thickness; d <= thickness; ++d)
            Raster_Line(image, x0 + d * std::cos(h), y0 + d * std::sin(h), x1 + d * std::cos(h), y1 + d * std::sin(h), MAP_RUNWAY);
    }
    for (size_t i = 1; i < scene.Planned.size(); ++i) {
        double x0, y0, x1, y1;
        v.Pixel(scene.Planned[i - 1], &x0, &y0);
        v.Pixel(scene.Planned[i], &x1, &y1);
        Raster_Line(image, x0, y0, x1, y1, MAP_PLANNED);
    }
}

// The flown track's segments up to point `flownTo` and the anchors up to `anchorsTo`, from
// those already drawn (*flownDrawn, *anchorsDrawn), in the order they were recorded: each
// anchor after the segments that came before it. Returns how many it drew.
static size_t DrawRecorded(Image* image, const MapView& v, const MapScene& scene, size_t* flownDrawn, size_t* anchorsDrawn)
{
    size_t drawn = 0;
    for (;;) {
        const size_t flownTo = *anchorsDrawn < scene.Anchors.size() ? scene.AnchorsFlown[*anchorsDrawn] : scene.Flown.size();
        for (; *flownDrawn < flownTo; ++*flownDrawn) {
            if (*flownDrawn == 0)
                continue;  // the first point begins the track
            double x0, y0, x1, y1;
            v.Pixel(scene.Flown[*flownDrawn - 1], &x0, &y0);
            v.Pixel(scene.Flown[*flownDrawn], &x1, &y1);
            Raster_Line(image, x0, y0, x1, y1, MAP_FLOWN_COLOUR);
            ++drawn;
        }
        if (*anchorsDrawn == scene.Anchors.size())
            return drawn;
        double x, y;
        v.Pixel(scene.Anchors[*anchorsDrawn], &x, &y);
        Raster_Disc(image, x, y, 1.5, MAP_VIEWPOINT_COLOUR);
        ++*anchorsDrawn;
        ++drawn;
    }
}

// The aircraft, the viewpoint with its sight line, the north arrow and the scale bar.
static void DrawMarks(Image* image, const MapView& v, const MapScene& scene, const FlightState& aircraft,
                      const Viewpoint& view, bool viewWritten)
{
    double ax, ay;
    v.Pixel(Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, aircraft.Latitude, aircraft.Longitude), &ax, &ay);
    if (viewWritten) {
        double vx, vy;
        v.Pixel(Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, view.Latitude, view.Longitude), &vx, &vy);
        Raster_Line(image, vx, vy, ax, ay, MAP_SIGHT_COLOUR);
        Raster_Disc(image, vx, vy, 3.5, MAP_VIEWPOINT_COLOUR);
    }
    // The aircraft: a small arrowhead along its heading.
    const double h = aircraft.Heading * HOSTSIM_RADIANS_PER_DEGREE;
    const double fx = std::sin(h), fy = -std::cos(h);  // forward on the screen
    ScreenTriangle arrow = {};
    arrow.X[0] = ax + fx * 8;
    arrow.Y[0] = ay + fy * 8;
    arrow.X[1] = ax - fx * 5 - fy * 5;
    arrow.Y[1] = ay - fy * 5 + fx * 5;
    arrow.X[2] = ax - fx * 5 + fy * 5;
    arrow.Y[2] = ay - fy * 5 - fx * 5;
    arrow.Colour = MAP_AIRCRAFT;
    Raster_Triangle(image, arrow);
    NorthArrow(image);
    ScaleBar(image, v.Scale);
    Legend(image);
}

void Map_Draw(Image* image, const Flight& flight, const MapScene& scene, const FlightState& aircraft,
              const Viewpoint& view, bool viewWritten, double followMetres)
{
    const MapView v = ViewOf(*image, scene, aircraft, followMetres);
    DrawGround(image, v, flight, scene);
    size_t flown = 0, anchors = 0;
    DrawRecorded(image, v, scene, &flown, &anchors);
    DrawMarks(image, v, scene, aircraft, view, viewWritten);
}

size_t Map_UpdateLayer(MapLayer* layer, int width, int height, const Flight& flight, const MapScene& scene)
{
    if (layer->Flight != scene.Flight || layer->Picture.Width != width || layer->Picture.Height != height ||
        layer->FlownDrawn > scene.Flown.size() || layer->AnchorsDrawn > scene.Anchors.size()) {
        layer->Picture = Image_Make(width, height);
        layer->Flight = scene.Flight;
        layer->FlownDrawn = 0;
        layer->AnchorsDrawn = 0;
        DrawGround(&layer->Picture, ViewOf(layer->Picture, scene, FlightState{}, 0.0), flight, scene);
    }
    return DrawRecorded(&layer->Picture, ViewOf(layer->Picture, scene, FlightState{}, 0.0), scene, &layer->FlownDrawn,
                        &layer->AnchorsDrawn);
}

void Map_DrawOverLayer(Image* image, const MapLayer& layer, const MapScene& scene, const FlightState& aircraft,
                       const Viewpoint& view, bool viewWritten)
{
    *image = layer.Picture;
    DrawMarks(image, ViewOf(*image, scene, aircraft, 0.0), scene, aircraft, view, viewWritten);
}
