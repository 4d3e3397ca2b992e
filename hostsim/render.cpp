// Pictures of a run: a small software rasteriser (lines, filled triangles) and the two
// scenes drawn with it.
#include "hostsim/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
struct Rgb {
    uint8_t R, G, B;
};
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
struct Triangle {
    double X[3], Y[3];  // pixels
    double Z[3];        // distance along the camera's axis, metres
    double Depth;       // mean of Z: the drawing order of the ground's pieces
    Rgb Colour;
};
}

static const double RADIANS_PER_DEGREE = HOSTSIM_PI / 180.0;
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

Image Image_Make(int width, int height)
{
    Image image;
    image.Width = width;
    image.Height = height;
    image.Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    return image;
}

static void Put(Image* image, int x, int y, Rgb c)
{
    if (x < 0 || y < 0 || x >= image->Width || y >= image->Height)
        return;
    uint8_t* p = &image->Pixels[(static_cast<size_t>(y) * static_cast<size_t>(image->Width) + static_cast<size_t>(x)) * 3];
    p[0] = c.R;
    p[1] = c.G;
    p[2] = c.B;
}

void Image_Paste(Image* to, const Image& from, int x, int y)
{
    for (int row = 0; row < from.Height; ++row)
        for (int col = 0; col < from.Width; ++col) {
            const uint8_t* p = &from.Pixels[(static_cast<size_t>(row) * static_cast<size_t>(from.Width) + static_cast<size_t>(col)) * 3];
            Put(to, x + col, y + row, Rgb{p[0], p[1], p[2]});
        }
}

bool Image_WritePpm(const Image& image, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", image.Width, image.Height);
    const bool written = std::fwrite(image.Pixels.data(), 1, image.Pixels.size(), file) == image.Pixels.size();
    return std::fclose(file) == 0 && written;
}

static Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::min(1.0, std::max(0.0, t));
    return Rgb{static_cast<uint8_t>(a.R + (b.R - a.R) * t), static_cast<uint8_t>(a.G + (b.G - a.G) * t),
               static_cast<uint8_t>(a.B + (b.B - a.B) * t)};
}

// ---- Lines and triangles ----------------------------------------------------------------

// Clips the segment to the rectangle [0, w] x [0, h] (Liang-Barsky); false when nothing is left.
static bool ClipSegment(double* x0, double* y0, double* x1, double* y1, double w, double h)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = *x1 - *x0, dy = *y1 - *y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*x0, w - *x0, *y0, h - *y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double sx = *x0, sy = *y0;
    *x0 = sx + t0 * dx;
    *y0 = sy + t0 * dy;
    *x1 = sx + t1 * dx;
    *y1 = sy + t1 * dy;
    return true;
}

static void Line(Image* image, double x0, double y0, double x1, double y1, Rgb c)
{
    if (!ClipSegment(&x0, &y0, &x1, &y1, image->Width - 1, image->Height - 1))
        return;
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Put(image, static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)), c);
    }
}

static void Disc(Image* image, double cx, double cy, double radius, Rgb c)
{
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                Put(image, static_cast<int>(std::lround(cx)) + dx, static_cast<int>(std::lround(cy)) + dy, c);
}

static double Edge(double ax, double ay, double bx, double by, double px, double py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Fills the triangle. With a depth buffer (one entry per pixel, metres, +infinity where
// nothing is drawn yet) only the pixels nearer than what is there are painted; depth is
// interpolated as 1/z, which is linear on the screen.
static void Fill(Image* image, const Triangle& t, std::vector<float>* depth = nullptr)
{
    const double area = Edge(t.X[0], t.Y[0], t.X[1], t.Y[1], t.X[2], t.Y[2]);
    if (area == 0.0)
        return;
    const int left = std::max(0, static_cast<int>(std::floor(std::min({t.X[0], t.X[1], t.X[2]}))));
    const int right = std::min(image->Width - 1, static_cast<int>(std::ceil(std::max({t.X[0], t.X[1], t.X[2]}))));
    const int top = std::max(0, static_cast<int>(std::floor(std::min({t.Y[0], t.Y[1], t.Y[2]}))));
    const int bottom = std::min(image->Height - 1, static_cast<int>(std::ceil(std::max({t.Y[0], t.Y[1], t.Y[2]}))));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double w0 = Edge(t.X[1], t.Y[1], t.X[2], t.Y[2], px, py) / area;
            const double w1 = Edge(t.X[2], t.Y[2], t.X[0], t.Y[0], px, py) / area;
            const double w2 = 1.0 - w0 - w1;
            if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0)
                continue;
            if (depth != nullptr) {
                const float z = static_cast<float>(1.0 / (w0 / t.Z[0] + w1 / t.Z[1] + w2 / t.Z[2]));
                float& nearest = (*depth)[static_cast<size_t>(y) * static_cast<size_t>(image->Width) + static_cast<size_t>(x)];
                if (z >= nearest)
                    continue;
                nearest = z;
            }
            Put(image, x, y, t.Colour);
        }
}

// ---- The camera ---------------------------------------------------------------------------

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
    c.Focal = image.Width * 0.5 / std::tan(CAMERA_FIELD_OF_VIEW * 0.5 * RADIANS_PER_DEGREE);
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
    Line(image, x0, y0, x1, y1, colour);
}

// Adds a world triangle to the list when it lies wholly beyond the near plane.
static void WorldTriangle(std::vector<Triangle>* list, const Camera& c, Vec3 a, Vec3 b, Vec3 d, Rgb colour)
{
    const Vec3 v[3] = {View(c, a), View(c, b), View(c, d)};
    Triangle t;
    for (int i = 0; i < 3; ++i) {
        if (v[i].Z < NEAR_METRES)
            return;
        Project(c, v[i], &t.X[i], &t.Y[i]);
        t.Z[i] = v[i].Z;
    }
    t.Depth = (v[0].Z + v[1].Z + v[2].Z) / 3.0;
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
    const double b = a.Bank * RADIANS_PER_DEGREE;
    const double pitch = a.Pitch * RADIANS_PER_DEGREE;
    const double h = a.Heading * RADIANS_PER_DEGREE;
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
static void Aircraft(std::vector<Triangle>* list, const Camera& c, const FlightState& a, Vec3 at, double span)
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

static void Runway(std::vector<Triangle>* list, const Camera& c, const Scenario& s, const Viewpoint& view)
{
    if (!s.HasRunway)
        return;
    const Vec3 centre = FromView(view, s.RunwayLatitude, s.RunwayLongitude, s.GroundMetres + 0.2);
    const double h = s.RunwayHeading * RADIANS_PER_DEGREE;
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
            Put(image, x, y, colour);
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

void Render_Camera(Image* image, const Scenario& scenario, const FlightState& aircraft, const Viewpoint& view,
                   bool viewWritten)
{
    Viewpoint eye = view;
    if (!viewWritten) {
        // Until the module places it, the camera trails the aircraft by 60 m and 10 m above.
        const double h = aircraft.Heading * RADIANS_PER_DEGREE;
        eye.Latitude = aircraft.Latitude - 60.0 * std::cos(h) / METRES_PER_DEGREE;
        eye.Longitude = aircraft.Longitude;
        eye.Altitude = aircraft.Altitude + 10.0;
    }
    Vec3 target = FromView(eye, aircraft.Latitude, aircraft.Longitude, aircraft.Altitude);
    if (Dot(target, target) < 1.0)
        target = Add(target, Vec3{0.0, 0.0, 1.0});
    const Camera c = LookAt(Vec3{0.0, 0.0, 0.0}, target, *image);
    const double groundY = scenario.GroundMetres - eye.Altitude;

    SkyAndGround(image, c, -groundY);
    if (groundY < 0.0)
        Grid(image, c, groundY);
    std::vector<Triangle> triangles;
    Runway(&triangles, c, scenario, eye);
    // The ground's pieces far to near, then the aircraft over them through a depth buffer.
    std::sort(triangles.begin(), triangles.end(), [](const Triangle& a, const Triangle& b) { return a.Depth > b.Depth; });
    for (const Triangle& t : triangles)
        Fill(image, t);
    std::vector<Triangle> plane;
    Aircraft(&plane, c, aircraft, target, scenario.SpanMetres);
    std::vector<float> depth(static_cast<size_t>(image->Width) * static_cast<size_t>(image->Height), INFINITY);
    for (const Triangle& t : plane)
        Fill(image, t, &depth);
    // A far aircraft is smaller than a pixel: mark it so it can be found.
    double x, y;
    const Vec3 v = View(c, target);
    Project(c, v, &x, &y);
    Put(image, static_cast<int>(x), static_cast<int>(y), WING);
}

// ---- The map ----------------------------------------------------------------------------

static const Rgb MAP_BACKGROUND = {238, 240, 232};
static const Rgb MAP_GRID = {222, 225, 214};
static const Rgb MAP_PLANNED = {190, 196, 205};
static const Rgb MAP_FLOWN = {31, 78, 156};
static const Rgb MAP_ANCHOR = {192, 57, 43};
static const Rgb MAP_SIGHT = {224, 160, 0};
static const Rgb MAP_AIRCRAFT = {20, 20, 20};
static const double MAP_MARGIN = 1.15;  // room around the track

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

void Render_Map(Image* image, const Scenario& scenario, const MapScene& scene, const FlightState& aircraft,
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
    for (int y = 0; y < image->Height; ++y)
        for (int x = 0; x < image->Width; ++x)
            Put(image, x, y, MAP_BACKGROUND);
    // A grid of round kilometres (or hundreds of metres on a small map).
    const double spacing = across > 5000.0 ? 1000.0 * std::ceil(across / 10000.0) : 100.0;
    const double firstEast = std::floor((centre.East - across) / spacing) * spacing;
    const double firstNorth = std::floor((centre.North - across) / spacing) * spacing;
    for (double k = 0.0; k * spacing <= 2.0 * across + spacing; k += 1.0) {
        double x, y, unused;
        px(EastNorth{firstEast + k * spacing, 0.0}, &x, &unused);
        px(EastNorth{0.0, firstNorth + k * spacing}, &unused, &y);
        Line(image, x, 0, x, image->Height, MAP_GRID);
        Line(image, 0, y, image->Width, y, MAP_GRID);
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
            Line(image, x0 + d * std::cos(h), y0 + d * std::sin(h), x1 + d * std::cos(h), y1 + d * std::sin(h), RUNWAY);
    }
    auto polyline = [&](const std::vector<EastNorth>& points, Rgb colour) {
        for (size_t i = 1; i < points.size(); ++i) {
            double x0, y0, x1, y1;
            px(points[i - 1], &x0, &y0);
            px(points[i], &x1, &y1);
            Line(image, x0, y0, x1, y1, colour);
        }
    };
    polyline(scene.Planned, MAP_PLANNED);
    polyline(scene.Flown, MAP_FLOWN);
    for (const EastNorth& anchor : scene.Anchors) {
        double x, y;
        px(anchor, &x, &y);
        Disc(image, x, y, 1.5, MAP_ANCHOR);
    }
    double ax, ay;
    px(Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, aircraft.Latitude, aircraft.Longitude), &ax, &ay);
    if (viewWritten) {
        double vx, vy;
        px(Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, view.Latitude, view.Longitude), &vx, &vy);
        Line(image, vx, vy, ax, ay, MAP_SIGHT);
        Disc(image, vx, vy, 3.5, MAP_ANCHOR);
    }
    // The aircraft: a small arrowhead along its heading.
    const double h = aircraft.Heading * RADIANS_PER_DEGREE;
    const double fx = std::sin(h), fy = -std::cos(h);  // forward on the screen
    Triangle arrow;
    arrow.X[0] = ax + fx * 8;
    arrow.Y[0] = ay + fy * 8;
    arrow.X[1] = ax - fx * 5 - fy * 5;
    arrow.Y[1] = ay - fy * 5 + fx * 5;
    arrow.X[2] = ax - fx * 5 + fy * 5;
    arrow.Y[2] = ay - fy * 5 - fx * 5;
    arrow.Depth = 0.0;
    arrow.Colour = MAP_AIRCRAFT;
    Fill(image, arrow);
}
