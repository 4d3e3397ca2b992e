// The map of a run: the planned track (flown through the flight model beforehand), the
// track flown, the pass starts, the aircraft and the viewpoint.
#include "hostsim/map.h"

#include <algorithm>
#include <cmath>

#include "hostsim/raster.h"

static const double RADIANS_PER_DEGREE = HOSTSIM_PI / 180.0;
static const Rgb MAP_BACKGROUND = {238, 240, 232};
static const Rgb MAP_GRID = {222, 225, 214};
static const Rgb MAP_PLANNED = {190, 196, 205};
static const Rgb MAP_AIRCRAFT = {20, 20, 20};
static const Rgb MAP_RUNWAY = {84, 84, 88};
static const double MAP_MARGIN = 1.15;  // room around the track

// ---- Planning and recording -------------------------------------------------------------

MapScene Map_Plan(const Scenario& scenario, double stepSeconds)
{
    MapScene scene = {};
    FlightState state = Flight_Start(scenario);
    std::vector<FlightState> points{state};
    while (!Flight_Finished(state, scenario)) {
        Flight_Advance(&state, scenario, stepSeconds);
        points.push_back(state);
    }
    // The centre of the track's extent, found in metres from the start.
    double minE = 0, maxE = 0, minN = 0, maxN = 0;
    for (const FlightState& p : points) {
        const EastNorth en = Earth_Offset(scenario.StartLatitude, scenario.StartLongitude, p.Latitude, p.Longitude);
        minE = std::min(minE, en.East);
        maxE = std::max(maxE, en.East);
        minN = std::min(minN, en.North);
        maxN = std::max(maxN, en.North);
    }
    scene.OriginLatitude = scenario.StartLatitude + (minN + maxN) * 0.5 / METRES_PER_DEGREE;
    scene.OriginLongitude = Earth_WrapLongitude(
        scenario.StartLongitude + (minE + maxE) * 0.5 / (METRES_PER_DEGREE * std::cos(scene.OriginLatitude * RADIANS_PER_DEGREE)));
    scene.MetresAcross = std::max(std::max(maxE - minE, maxN - minN) * MAP_MARGIN, 1000.0);
    for (const FlightState& p : points)
        scene.Planned.push_back(Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, p.Latitude, p.Longitude));
    return scene;
}

void Map_Record(MapScene* scene, const FlightState& aircraft, const Viewpoint& view, bool passStart)
{
    scene->Flown.push_back(Earth_Offset(scene->OriginLatitude, scene->OriginLongitude, aircraft.Latitude, aircraft.Longitude));
    if (passStart)
        scene->Anchors.push_back(Earth_Offset(scene->OriginLatitude, scene->OriginLongitude, view.Latitude, view.Longitude));
}

// ---- The map ----------------------------------------------------------------------------

void Map_Draw(Image* image, const Scenario& scenario, const MapScene& scene, const FlightState& aircraft,
              const Viewpoint& view, bool viewWritten, double followMetres)
{
    const double across = followMetres > 0.0 ? followMetres : scene.MetresAcross;
    const double scale = std::min(image->Width, image->Height) / across;  // pixels per metre
    const EastNorth centre = followMetres > 0.0
        ? Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, aircraft.Latitude, aircraft.Longitude)
        : EastNorth{0.0, 0.0};
    auto px = [&](const EastNorth& p, double* x, double* y) {
        *x = image->Width * 0.5 + (p.East - centre.East) * scale;
        *y = image->Height * 0.5 - (p.North - centre.North) * scale;
    };
    Raster_Rectangle(image, 0, 0, image->Width, image->Height, MAP_BACKGROUND);
    // A grid of round kilometres (or hundreds of metres on a small map).
    const double spacing = across > 5000.0 ? 1000.0 * std::ceil(across / 10000.0) : 100.0;
    const double firstEast = std::floor((centre.East - across) / spacing) * spacing;
    const double firstNorth = std::floor((centre.North - across) / spacing) * spacing;
    for (double k = 0.0; k * spacing <= 2.0 * across + spacing; k += 1.0) {
        double x, y, unused;
        px(EastNorth{firstEast + k * spacing, 0.0}, &x, &unused);
        px(EastNorth{0.0, firstNorth + k * spacing}, &unused, &y);
        Raster_Line(image, x, 0, x, image->Height, MAP_GRID);
        Raster_Line(image, 0, y, image->Width, y, MAP_GRID);
    }
    if (scenario.HasRunway) {
        const EastNorth c = Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, scenario.RunwayLatitude, scenario.RunwayLongitude);
        const double h = scenario.RunwayHeading * RADIANS_PER_DEGREE;
        const EastNorth half = {std::sin(h) * scenario.RunwayLength * 0.5, std::cos(h) * scenario.RunwayLength * 0.5};
        double x0, y0, x1, y1;
        px(EastNorth{c.East - half.East, c.North - half.North}, &x0, &y0);
        px(EastNorth{c.East + half.East, c.North + half.North}, &x1, &y1);
        const int thickness = std::max(1, static_cast<int>(scenario.RunwayWidth * scale * 0.5));
        for (int d = -thickness; d <= thickness; ++d)
            Raster_Line(image, x0 + d * std::cos(h), y0 + d * std::sin(h), x1 + d * std::cos(h), y1 + d * std::sin(h), MAP_RUNWAY);
    }
    auto polyline = [&](const std::vector<EastNorth>& points, Rgb colour) {
        for (size_t i = 1; i < points.size(); ++i) {
            double x0, y0, x1, y1;
            px(points[i - 1], &x0, &y0);
            px(points[i], &x1, &y1);
            Raster_Line(image, x0, y0, x1, y1, colour);
        }
    };
    polyline(scene.Planned, MAP_PLANNED);
    polyline(scene.Flown, MAP_FLOWN_COLOUR);
    for (const EastNorth& anchor : scene.Anchors) {
        double x, y;
        px(anchor, &x, &y);
        Raster_Disc(image, x, y, 1.5, MAP_VIEWPOINT_COLOUR);
    }
    double ax, ay;
    px(Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, aircraft.Latitude, aircraft.Longitude), &ax, &ay);
    if (viewWritten) {
        double vx, vy;
        px(Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, view.Latitude, view.Longitude), &vx, &vy);
        Raster_Line(image, vx, vy, ax, ay, MAP_SIGHT_COLOUR);
        Raster_Disc(image, vx, vy, 3.5, MAP_VIEWPOINT_COLOUR);
    }
    // The aircraft: a small arrowhead along its heading.
    const double h = aircraft.Heading * RADIANS_PER_DEGREE;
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
}
