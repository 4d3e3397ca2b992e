// The camera view: a pinhole camera at the viewpoint looking at the aircraft, the ground and
// the runway drawn far to near, the aircraft through a depth buffer.
#include "hostsim/pictures/camera_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hostsim/flight/earth.h"
#include "hostsim/pictures/raster.h"

namespace {
struct Vec3 {
    double X, Y, Z;  // in the world: east, up, north, metres
};
// A pinhole camera with no roll.
struct Camera {
    Vec3 Eye;
    Vec3 Forward, Right, Up;  // unit vectors
    double Focal;             // pixels
    double CentreX, CentreY;  // pixels
};
}

static const double CAMERA_FIELD_OF_VIEW = 40.0;  // degrees across; fixed zoom
static const double NEAR_METRES = 0.5;            // nothing nearer than this is drawn
static const double GRID_METRES = 100.0;          // ground grid spacing
static const double GRID_REACH = 4000.0;          // metres each way from the viewpoint
static const double RUNWAY_PIECE = 50.0;          // metres: the runway is drawn in pieces

static const Rgb SKY_HIGH = {92, 140, 205};
static const Rgb SKY_LOW = {190, 214, 235};
static const Rgb GROUND = {112, 146, 82};
static const Rgb GRID = {92, 122, 66};
static const Rgb RUNWAY = {84, 84, 88};
static const Rgb BODY = {236, 236, 230};
static const Rgb WING = {200, 52, 44};

static Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::min(1.0, std::max(0.0, t));
    return Rgb{static_cast<uint8_t>(a.R + (b.R - a.R) * t), static_cast<uint8_t>(a.G + (b.G - a.G) * t),
               static_cast<uint8_t>(a.B + (b.B - a.B) * t)};
}

static Vec3 Sub(Vec3 a, Vec3 b) { return Vec3{a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
static Vec3 Add(Vec3 a, Vec3 b) { return Vec3{a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
static Vec3 Scale(Vec3 a, double s) { return Vec3{a.X * s, a.Y * s, a.Z * s}; }
static double Dot(Vec3 a, Vec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
static Vec3 Cross(Vec3 a, Vec3 b) { return Vec3{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
static Vec3 Unit(Vec3 a)
{
    const double length = std::sqrt(Dot(a, a));
    return length > 0.0 ? Scale(a, 1.0 / length) : Vec3{0.0, 0.0, 1.0};
}

// A camera at `eye` looking at `target`; world up stays up on the screen.
static Camera LookAt(Vec3 eye, Vec3 target, const Image& image)
{
    Camera c;
    c.Eye = eye;
    c.Forward = Unit(Sub(target, eye));
    const Vec3 worldUp = {0.0, 1.0, 0.0};
    Vec3 right = Cross(worldUp, c.Forward);  // east-up-north is left-handed: up x forward points right
    if (Dot(right, right) < 1e-12)
        right = Vec3{1.0, 0.0, 0.0};  // looking straight up or down
    c.Right = Unit(right);
    c.Up = Cross(c.Forward, c.Right);
    c.Focal = image.Width * 0.5 / std::tan(CAMERA_FIELD_OF_VIEW * 0.5 * HOSTSIM_RADIANS_PER_DEGREE);
    c.CentreX = image.Width * 0.5;
    c.CentreY = image.Height * 0.5;
    return c;
}

// Camera coordinates of a world point: right, up, depth.
static Vec3 View(const Camera& c, Vec3 world)
{
    const Vec3 d = Sub(world, c.Eye);
    return Vec3{Dot(d, c.Right), Dot(d, c.Up), Dot(d, c.Forward)};
}

static void Project(const Camera& c, Vec3 v, double* x, double* y)
{
    *x = c.CentreX + c.Focal * v.X / v.Z;
    *y = c.CentreY - c.Focal * v.Y / v.Z;
}

// A world segment cut at the near plane, projected and drawn.
static void WorldLine(Image* image, const Camera& c, Vec3 a, Vec3 b, Rgb colour)
{
    Vec3 va = View(c, a), vb = View(c, b);
    if (va.Z < NEAR_METRES && vb.Z < NEAR_METRES)
        return;
    if (va.Z < NEAR_METRES)
        va = Add(va, Scale(Sub(vb, va), (NEAR_METRES - va.Z) / (vb.Z - va.Z)));
    else if (vb.Z < NEAR_METRES)
        vb = Add(vb, Scale(Sub(va, vb), (NEAR_METRES - vb.Z) / (va.Z - vb.Z)));
    double x0, y0, x1, y1;
    Project(c, va, &x0, &y0);
    Project(c, vb, &x1, &y1);
    Raster_Line(image, x0, y0, x1, y1, colour);
}

// Adds a world triangle to the list when it lies wholly beyond the near plane.
static void WorldTriangle(std::vector<ScreenTriangle>* list, const Camera& c, Vec3 a, Vec3 b, Vec3 d, Rgb colour)
{
    const Vec3 v[3] = {View(c, a), View(c, b), View(c, d)};
    ScreenTriangle t;
    for (int i = 0; i < 3; ++i) {
        if (v[i].Z < NEAR_METRES)
            return;
        Project(c, v[i], &t.X[i], &t.Y[i]);
        t.Z[i] = v[i].Z;
    }
    // Light from above and behind the viewer: faces turned toward it are brighter.
    const Vec3 normal = Unit(Cross(Sub(b, a), Sub(d, a)));
    const double light = 0.65 + 0.35 * std::fabs(Dot(normal, Unit(Vec3{0.3, 1.0, 0.2})));
    t.Colour = Rgb{static_cast<uint8_t>(colour.R * light), static_cast<uint8_t>(colour.G * light),
                   static_cast<uint8_t>(colour.B * light)};
    list->push_back(t);
}

// Turns a point of the aircraft's body frame (right, up, forward; metres) into the world:
// bank about the forward axis, pitch about the right axis, heading about the vertical.
static Vec3 BodyToWorld(const FlightState& a, Vec3 origin, Vec3 p)
{
    const double b = a.Bank * HOSTSIM_RADIANS_PER_DEGREE;
    const double pitch = a.Pitch * HOSTSIM_RADIANS_PER_DEGREE;
    const double h = a.Heading * HOSTSIM_RADIANS_PER_DEGREE;
    // Bank: right wing down for a positive bank.
    const double x1 = p.X * std::cos(b) + p.Y * std::sin(b);
    const double y1 = -p.X * std::sin(b) + p.Y * std::cos(b);
    // Pitch: nose up for a positive pitch.
    const double y2 = y1 * std::cos(pitch) + p.Z * std::sin(pitch);
    const double z2 = -y1 * std::sin(pitch) + p.Z * std::cos(pitch);
    // Heading: forward turns clockwise from north toward east.
    const double east = x1 * std::cos(h) + z2 * std::sin(h);
    const double north = -x1 * std::sin(h) + z2 * std::cos(h);
    return Add(origin, Vec3{east, y2, north});
}

// A light aircraft of the given span: fuselage, wings, tailplane and fin, as triangles.
static void Aircraft(std::vector<ScreenTriangle>* list, const Camera& c, const FlightState& a, Vec3 at, double span)
{
    const double s = span / 11.0;  // the model is drawn for an 11 m span
    auto w = [&](double x, double y, double z) { return BodyToWorld(a, at, Vec3{x * s, y * s, z * s}); };
    // Fuselage: from the nose to its widest section 3 m back, then tapering to the tail.
    const Vec3 section[4] = {w(0.7, 0, 1.0), w(0, 0.9, 1.0), w(-0.7, 0, 1.0), w(0, -0.7, 1.0)};
    for (int i = 0; i < 4; ++i) {
        WorldTriangle(list, c, w(0, 0, 4.0), section[i], section[(i + 1) % 4], BODY);
        WorldTriangle(list, c, section[i], section[(i + 1) % 4], w(0, 0.2, -4.0), BODY);
    }
    // Wings as thin wedges, thicker at the leading edge, and the tailplane.
    for (int side = -1; side <= 1; side += 2) {
        const double tip = 5.5 * side;
        WorldTriangle(list, c, w(0, 0.45, 1.2), w(tip, 0.45, 1.2), w(tip, 0.2, 0.0), WING);
        WorldTriangle(list, c, w(0, 0.45, 1.2), w(tip, 0.2, 0.0), w(0, 0.2, 0.0), WING);
        WorldTriangle(list, c, w(0, 0.05, 1.2), w(tip, 0.05, 1.2), w(tip, 0.2, 0.0), WING);
        WorldTriangle(list, c, w(0, 0.05, 1.2), w(tip, 0.2, 0.0), w(0, 0.2, 0.0), WING);
        WorldTriangle(list, c, w(0, 0.45, 1.2), w(tip, 0.45, 1.2), w(tip, 0.05, 1.2), WING);
        WorldTriangle(list, c, w(0, 0.45, 1.2), w(tip, 0.05, 1.2), w(0, 0.05, 1.2), WING);
    }
    WorldTriangle(list, c, w(-1.8, 0.2, -3.0), w(1.8, 0.2, -3.0), w(0, 0.2, -4.0), WING);
    // Fin.
    WorldTriangle(list, c, w(0, 0, -2.6), w(0, 1.6, -4.0), w(0, 0, -4.0), WING);
}

// The world position of a place given in degrees, metres east/up/north of the viewpoint.
static Vec3 FromView(const Viewpoint& view, double latitude, double longitude, double altitude)
{
    const EastNorth en = Earth_Offset(view.Latitude, view.Longitude, latitude, longitude);
    return Vec3{en.East, altitude - view.Altitude, en.North};
}

static void Runway(std::vector<ScreenTriangle>* list, const Camera& c, const Flight& s, const Viewpoint& view)
{
    if (!s.HasRunway)
        return;
    const Vec3 centre = FromView(view, s.RunwayLatitude, s.RunwayLongitude, s.GroundMetres + 0.2);
    const double h = s.RunwayHeading * HOSTSIM_RADIANS_PER_DEGREE;
    const Vec3 along = {std::sin(h), 0.0, std::cos(h)};
    const Vec3 across = Scale(Vec3{std::cos(h), 0.0, -std::sin(h)}, s.RunwayWidth * 0.5);
    for (double d = -s.RunwayLength * 0.5; d < s.RunwayLength * 0.5; d += RUNWAY_PIECE) {
        const double e = std::min(d + RUNWAY_PIECE, s.RunwayLength * 0.5);
        const Vec3 p0 = Add(centre, Scale(along, d)), p1 = Add(centre, Scale(along, e));
        WorldTriangle(list, c, Sub(p0, across), Add(p0, across), Add(p1, across), RUNWAY);
        WorldTriangle(list, c, Sub(p0, across), Add(p1, across), Sub(p1, across), RUNWAY);
    }
}

static void SkyAndGround(Image* image, const Camera& c, double groundBelowEye)
{
    // With no roll the horizon is a level line; the camera's elevation sets its height.
    const double elevation = std::asin(std::max(-1.0, std::min(1.0, c.Forward.Y)));
    const double horizon = c.CentreY + c.Focal * std::tan(elevation);
    for (int y = 0; y < image->Height; ++y) {
        const bool sky = y < horizon || groundBelowEye <= 0.0;
        const double t = sky ? (y - (horizon - image->Height)) / image->Height : 0.0;
        const Rgb colour = sky ? Mix(SKY_HIGH, SKY_LOW, t) : GROUND;
        for (int x = 0; x < image->Width; ++x)
            Image_Put(image, x, y, colour);
    }
}

static void Grid(Image* image, const Camera& c, double groundY)
{
    const double first = -GRID_REACH;
    // Grid lines at whole multiples of the spacing around the viewpoint.
    for (double at = first; at <= GRID_REACH; at += GRID_METRES) {
        WorldLine(image, c, Vec3{at, groundY, -GRID_REACH}, Vec3{at, groundY, GRID_REACH}, GRID);
        WorldLine(image, c, Vec3{-GRID_REACH, groundY, at}, Vec3{GRID_REACH, groundY, at}, GRID);
    }
}

void CameraView_Draw(Image* image, const Flight& flight, const FlightState& aircraft, const Viewpoint& view,
                     bool viewWritten)
{
    Viewpoint eye = view;
    if (!viewWritten) {
        // Until the module places it, the camera trails the aircraft by 60 m and 10 m above.
        const double h = aircraft.Heading * HOSTSIM_RADIANS_PER_DEGREE;
        eye.Latitude = aircraft.Latitude - 60.0 * std::cos(h) / METRES_PER_DEGREE;
        eye.Longitude = aircraft.Longitude;
        eye.Altitude = aircraft.Altitude + 10.0;
    }
    Vec3 target = FromView(eye, aircraft.Latitude, aircraft.Longitude, aircraft.Altitude);
    if (Dot(target, target) < 1.0)
        target = Add(target, Vec3{0.0, 0.0, 1.0});
    const Camera c = LookAt(Vec3{0.0, 0.0, 0.0}, target, *image);
    const double groundY = flight.GroundMetres - eye.Altitude;

    SkyAndGround(image, c, -groundY);
    if (groundY < 0.0)
        Grid(image, c, groundY);
    std::vector<ScreenTriangle> triangles;
    Runway(&triangles, c, flight, eye);
    // The ground's pieces far to near, then the aircraft over them through a depth buffer.
    std::sort(triangles.begin(), triangles.end(), [](const ScreenTriangle& a, const ScreenTriangle& b) {
        return a.Z[0] + a.Z[1] + a.Z[2] > b.Z[0] + b.Z[1] + b.Z[2];
    });
    for (const ScreenTriangle& t : triangles)
        Raster_Triangle(image, t);
    std::vector<ScreenTriangle> plane;
    Aircraft(&plane, c, aircraft, target, flight.SpanMetres);
    std::vector<float> depth(static_cast<size_t>(image->Width) * static_cast<size_t>(image->Height), INFINITY);
    for (const ScreenTriangle& t : plane)
        Raster_Triangle(image, t, &depth);
    // A far aircraft is smaller than a pixel: mark it so it can be found.
    double x, y;
    const Vec3 v = View(c, target);
    Project(c, v, &x, &y);
    Image_Put(image, static_cast<int>(x), static_cast<int>(y), WING);
}
