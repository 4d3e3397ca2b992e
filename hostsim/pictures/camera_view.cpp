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

static const double NEAR_METRES = 0.5;            // nothing nearer than this is drawn
static const double GRID_METRES = 100.0;          // ground grid spacing
static const double GRID_REACH = 6000.0;          // metres each way from the viewpoint
static const double RUNWAY_PIECE = 50.0;          // metres: the runway is drawn in pieces
static const double HAZE_METRES = 9000.0;         // the ground is 63% haze at this distance
static const double EYE_CLEARANCE_METRES = 1.5;   // an eye below the ground looks from this high
static const double EDGES_BELOW_PIXELS = 80.0;    // the span on the screen under which edges are drawn
static const double OUTLINE_DARKEN = 0.45;        // what is left of the sky's colour round the aircraft

static const Rgb SKY_HIGH = {92, 140, 205};
static const Rgb SKY_LOW = {190, 214, 235};
static const Rgb GROUND = {112, 146, 82};
static const Rgb HAZE = {168, 184, 164};          // far ground: greener than the sky, so the horizon shows
static const Rgb GRID = {92, 122, 66};
static const Rgb RUNWAY = {84, 84, 88};
static const Rgb BODY = {236, 236, 230};
static const Rgb WING = {200, 52, 44};
static const Rgb WHEEL = {40, 40, 44};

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
static double FocalPixels(int width, double zoom)
{
    return width * 0.5 * zoom / std::tan(CAMERA_VIEW_DEGREES_AT_ZOOM_1 * 0.5 * HOSTSIM_RADIANS_PER_DEGREE);
}

static Camera LookAt(Vec3 eye, Vec3 target, const Image& image, double zoom)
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
    c.Focal = FocalPixels(image.Width, zoom);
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

// The aircraft's body, metres at an 11 m span: right, up (0 at the wing's root), forward.
static const double NOSE_AHEAD = 2.4, TAIL_BEHIND = NOSE_AHEAD - CAMERA_VIEW_AIRCRAFT_LENGTH;
static const double WING_TIP = 5.5, WING_LEADING = 1.2, WING_TRAILING = -0.3;  // a 1.5 m chord
static const double WING_TOP = 0.9, WING_BOTTOM = 0.72;                        // over the cabin
static const double TAILPLANE_TIP = 1.7, TAILPLANE_LEADING = TAIL_BEHIND + 0.9;
static const double FIN_ROOT_LEADING = TAIL_BEHIND + 1.4, FIN_TOP = 1.6, FIN_TOP_LEADING = TAIL_BEHIND + 0.6;
static const double WHEEL_DOWN = FIN_TOP - CAMERA_VIEW_AIRCRAFT_HEIGHT;        // the wheels' bottom
static const double MAIN_WHEEL_OUT = 1.2, WHEEL_SIZE = 0.4;

namespace {
// A section of the fuselage across it: at `Forward`, `Width` wide from `Bottom` to `Top`.
struct Section {
    double Forward, Width, Bottom, Top;
};
// Adds the body's parts, each a point of the body frame turned into the world.
struct Body {
    std::vector<ScreenTriangle>* List;
    const Camera* C;
    const FlightState* A;
    Vec3 At;
    double Scale;  // the flight's span over 11 m
    Vec3 W(double x, double y, double z) const { return BodyToWorld(*A, At, Vec3{x * Scale, y * Scale, z * Scale}); }
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Rgb colour) const
    {
        WorldTriangle(List, *C, a, b, c, colour);
        WorldTriangle(List, *C, a, c, d, colour);
    }
    // A box between the two corners, in body metres.
    void Box(double x0, double x1, double y0, double y1, double z0, double z1, Rgb colour) const
    {
        const Vec3 p[8] = {W(x0, y0, z0), W(x1, y0, z0), W(x1, y1, z0), W(x0, y1, z0),
                           W(x0, y0, z1), W(x1, y0, z1), W(x1, y1, z1), W(x0, y1, z1)};
        const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
        for (const auto& f : faces)
            Quad(p[f[0]], p[f[1]], p[f[2]], p[f[3]], colour);
    }
    // The skin between two sections of the fuselage.
    void Skin(const Section& a, const Section& b, Rgb colour) const
    {
        const double ha = a.Width * 0.5, hb = b.Width * 0.5;
        const Vec3 pa[4] = {W(-ha, a.Bottom, a.Forward), W(ha, a.Bottom, a.Forward), W(ha, a.Top, a.Forward), W(-ha, a.Top, a.Forward)};
        const Vec3 pb[4] = {W(-hb, b.Bottom, b.Forward), W(hb, b.Bottom, b.Forward), W(hb, b.Top, b.Forward), W(-hb, b.Top, b.Forward)};
        for (int i = 0; i < 4; ++i)
            Quad(pa[i], pa[(i + 1) % 4], pb[(i + 1) % 4], pb[i], colour);
    }
};
}

// A high-winged light aircraft of the flight's span: fuselage, wing, tailplane, fin and
// wheels, as triangles, so that it reads as an aircraft head-on and side-on.
static void Aircraft(std::vector<ScreenTriangle>* list, const Camera& c, const FlightState& a, Vec3 at, double span)
{
    const Body b = {list, &c, &a, at, span / SCENERY_DEFAULT_SPAN_METRES};
    const Section sections[] = {
        {NOSE_AHEAD, 0.6, -0.4, 0.3},     // the cowling's front
        {WING_LEADING, 1.1, -0.7, 0.72},  // the windscreen's foot to the cabin roof
        {WING_TRAILING - 0.5, 1.1, -0.6, 0.72},
        {TAIL_BEHIND, 0.25, 0.1, 0.45},
    };
    const size_t n = sizeof sections / sizeof sections[0];
    for (size_t i = 0; i + 1 < n; ++i)
        b.Skin(sections[i], sections[i + 1], BODY);
    const Section& nose = sections[0];
    b.Quad(b.W(-nose.Width / 2, nose.Bottom, nose.Forward), b.W(nose.Width / 2, nose.Bottom, nose.Forward),
           b.W(nose.Width / 2, nose.Top, nose.Forward), b.W(-nose.Width / 2, nose.Top, nose.Forward), WHEEL);
    b.Box(-WING_TIP, WING_TIP, WING_BOTTOM, WING_TOP, WING_TRAILING, WING_LEADING, WING);
    b.Box(-TAILPLANE_TIP, TAILPLANE_TIP, 0.25, 0.33, TAIL_BEHIND, TAILPLANE_LEADING, WING);
    // The fin: a quadrilateral, thin, on the tail.
    const Vec3 fin[4] = {b.W(0, 0.45, FIN_ROOT_LEADING), b.W(0, FIN_TOP, FIN_TOP_LEADING), b.W(0, FIN_TOP, TAIL_BEHIND),
                         b.W(0, 0.45, TAIL_BEHIND)};
    b.Quad(fin[0], fin[1], fin[2], fin[3], WING);
    // The wheels: two under the cabin's sides on their legs, one under the nose.
    for (int side = -1; side <= 1; side += 2) {
        const double x = side * MAIN_WHEEL_OUT;
        b.Quad(b.W(side * 0.5, -0.6, 0.1), b.W(side * 0.5, -0.6, -0.2), b.W(x, WHEEL_DOWN + WHEEL_SIZE, -0.2),
               b.W(x, WHEEL_DOWN + WHEEL_SIZE, 0.1), WHEEL);
        b.Box(x - 0.08 * side, x + 0.08 * side, WHEEL_DOWN, WHEEL_DOWN + WHEEL_SIZE, -0.25, 0.15, WHEEL);
    }
    b.Box(-0.05, 0.05, WHEEL_DOWN + WHEEL_SIZE, -0.4, NOSE_AHEAD - 0.45, NOSE_AHEAD - 0.35, WHEEL);
    b.Box(-0.08, 0.08, WHEEL_DOWN, WHEEL_DOWN + WHEEL_SIZE, NOSE_AHEAD - 0.6, NOSE_AHEAD - 0.2, WHEEL);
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

// How far below the eye's level the horizon lies: the earth's curve dips it by
// acos(R / (R + h)), half a degree at 300 m; written as the arc tangent it equals, the one of
// the two the preview already imports.
static double HorizonDip(double metresAboveGround)
{
    const double h = std::max(0.0, metresAboveGround);
    return std::atan(std::sqrt(h * (2.0 * EARTH_RADIUS_METRES + h)) / EARTH_RADIUS_METRES);
}

static double HorizonRow(double centreY, double focal, double elevation, double metresAboveGround)
{
    return centreY + focal * std::tan(elevation + HorizonDip(metresAboveGround));
}

double CameraView_HorizonRow(int width, int height, double zoom, double metresAboveGround, double elevationDegrees)
{
    return HorizonRow(height * 0.5, FocalPixels(width, zoom), elevationDegrees * HOSTSIM_RADIANS_PER_DEGREE,
                      metresAboveGround);
}

double CameraView_Degrees(double zoom)
{
    const double half = CAMERA_VIEW_DEGREES_AT_ZOOM_1 * 0.5 * HOSTSIM_RADIANS_PER_DEGREE;
    return 2.0 * std::atan(std::tan(half) / zoom) * HOSTSIM_DEGREES_PER_RADIAN;
}

double CameraView_Zoomed(double zoom, int steps)
{
    const double zoomed = zoom * std::pow(CAMERA_VIEW_ZOOM_STEP, steps);
    return std::min(CAMERA_VIEW_ZOOM_MOST, std::max(CAMERA_VIEW_ZOOM_LEAST, zoomed));
}

// The ground's colour at `metres` from the eye: into the haze with distance.
static Rgb GroundAt(double metres)
{
    return Mix(GROUND, HAZE, 1.0 - std::exp(-metres / HAZE_METRES));
}

// Sky above the horizon; below it the ground, row by row as far as the row's middle ray
// meets it (the camera has no roll, so a row is one distance).
static void SkyAndGround(Image* image, const Camera& c, double eyeHeight)
{
    const double elevation = std::asin(std::max(-1.0, std::min(1.0, c.Forward.Y)));
    const double horizon = HorizonRow(c.CentreY, c.Focal, elevation, eyeHeight);
    for (int y = 0; y < image->Height; ++y) {
        Rgb colour;
        if (y + 0.5 < horizon) {
            colour = Mix(SKY_HIGH, SKY_LOW, (y - (horizon - image->Height)) / image->Height);
        } else {
            const double below = elevation - std::atan((y + 0.5 - c.CentreY) / c.Focal);  // the ray's elevation
            colour = below < 0.0 ? GroundAt(eyeHeight / std::tan(-below)) : HAZE;
        }
        for (int x = 0; x < image->Width; ++x)
            Image_Put(image, x, y, colour);
    }
}

// Grid lines every GRID_METRES to GRID_REACH, in pieces that fade into the ground's colour
// with distance, so that the grid gives way to the haze and no edge shows.
static void Grid(Image* image, const Camera& c, double groundY)
{
    for (double at = -GRID_REACH; at <= GRID_REACH; at += GRID_METRES)
        for (double from = -GRID_REACH; from < GRID_REACH; from += GRID_METRES) {
            const double to = from + GRID_METRES, middle = from + GRID_METRES * 0.5;
            const double northSouth = std::hypot(at, middle), eastWest = std::hypot(middle, at);
            const double fade = std::hypot(northSouth, groundY) / GRID_REACH;
            const Rgb colour = Mix(GRID, GroundAt(std::hypot(northSouth, groundY)), fade);
            WorldLine(image, c, Vec3{at, groundY, from}, Vec3{at, groundY, to}, colour);
            const Rgb across = Mix(GRID, GroundAt(std::hypot(eastWest, groundY)), std::hypot(eastWest, groundY) / GRID_REACH);
            WorldLine(image, c, Vec3{from, groundY, at}, Vec3{to, groundY, at}, across);
        }
}

// A triangle's edges through the depth buffer, one pixel wide: a part thinner than a pixel (a
// wing seen edge-on, far away) fills no pixel's centre, and shows by its edges. An edge's
// pixel is painted where it is no farther than what is there, by a small tolerance, so that
// the edges of a face that shows are drawn and those behind it are not.
static void Edges(Image* image, const ScreenTriangle& t, std::vector<float>* depth)
{
    static const double EDGE_TOLERANCE = 0.02;  // a share of the distance
    for (int e = 0; e < 3; ++e) {
        const int f = (e + 1) % 3;
        const double steps = std::ceil(std::max(std::fabs(t.X[f] - t.X[e]), std::fabs(t.Y[f] - t.Y[e])));
        if (!(steps < 4.0 * (image->Width + image->Height)))
            continue;  // an edge far off the image: its face's fill covers it
        for (double k = 0.0; k <= steps; k += 1.0) {
            const double u = steps > 0.0 ? k / steps : 0.0;
            const int x = static_cast<int>(std::floor(t.X[e] + (t.X[f] - t.X[e]) * u));
            const int y = static_cast<int>(std::floor(t.Y[e] + (t.Y[f] - t.Y[e]) * u));
            if (x < 0 || y < 0 || x >= image->Width || y >= image->Height)
                continue;
            const double z = 1.0 / (1.0 / t.Z[e] + (1.0 / t.Z[f] - 1.0 / t.Z[e]) * u);
            float& there = (*depth)[static_cast<size_t>(y) * static_cast<size_t>(image->Width) + static_cast<size_t>(x)];
            if (z > static_cast<double>(there) * (1.0 + EDGE_TOLERANCE))
                continue;
            there = std::min(there, static_cast<float>(z));
            Image_Put(image, x, y, t.Colour);
        }
    }
}

// The index of pixel (x, y), both within the image, in a buffer `w` pixels wide.
static size_t Cell(int x, int y, int w)
{
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
}

// A ring of darker sky round what the depth buffer holds, so that a thin wing seen edge-on
// still shows against the sky or the ground.
static void Outline(Image* image, const std::vector<float>& depth)
{
    const int w = image->Width, h = image->Height;
    auto drawn = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && std::isfinite(depth[Cell(x, y, w)]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (drawn(x, y) || !(drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)))
                continue;
            uint8_t* p = &image->Pixels[Cell(x, y, w) * 3];
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(p[k] * OUTLINE_DARKEN);
        }
}

void CameraView_Draw(Image* image, const Flight& flight, const FlightState& aircraft, const Viewpoint& view,
                     bool viewWritten, double zoom)
{
    Viewpoint eye = view;
    if (!viewWritten) {
        // Until the module places it, the camera trails the aircraft by 60 m and 10 m above.
        const double h = aircraft.Heading * HOSTSIM_RADIANS_PER_DEGREE;
        eye.Latitude = aircraft.Latitude - 60.0 * std::cos(h) / METRES_PER_DEGREE;
        eye.Longitude = aircraft.Longitude;
        eye.Altitude = aircraft.Altitude + 10.0;
    }
    eye.Altitude = std::max(eye.Altitude, flight.GroundMetres + EYE_CLEARANCE_METRES);
    Vec3 target = FromView(eye, aircraft.Latitude, aircraft.Longitude, aircraft.Altitude);
    if (Dot(target, target) < 1.0)
        target = Add(target, Vec3{0.0, 0.0, 1.0});
    const Camera c = LookAt(Vec3{0.0, 0.0, 0.0}, target, *image, zoom);
    const double groundY = flight.GroundMetres - eye.Altitude;

    SkyAndGround(image, c, -groundY);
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
    // Near, the faces cover every edge, and an edge in one face's shade would streak its neighbour.
    const Vec3 v = View(c, target);
    if (flight.SpanMetres * c.Focal / v.Z < EDGES_BELOW_PIXELS)
        for (const ScreenTriangle& t : plane)
            Edges(image, t, &depth);
    Outline(image, depth);
    // A far aircraft is smaller than a pixel: mark it so it can be found.
    double x, y;
    Project(c, v, &x, &y);
    Image_Put(image, static_cast<int>(x), static_cast<int>(y), WING);
}
