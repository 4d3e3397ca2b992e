// The SVG plot of a run: each view with its scale, the top view with a north arrow, the
// runway and a pole it comes near, the side view with labelled axes and the ground, one legend
// of swatches for both, and labels drawn only where they have room.
#include "hostsim/pictures/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "hostsim/flight/earth.h"
#include "hostsim/pictures/legend.h"
#include "hostsim/pictures/round_number.h"

// Layout, in SVG user units (pixels).
static const double WIDTH = 900.0;
static const double MARGIN = 50.0;
static const double TOP_HEIGHT = 560.0;   // the top view's drawing area
static const double SIDE_TOP = 680.0;     // where the side view starts
static const double SIDE_HEIGHT = 180.0;
static const double LEGEND_TOP = 905.0;   // the first row of the legend
static const double LEGEND_ROW = 20.0;
static const double HEIGHT = 1000.0;      // room for four rows of the legend
static const size_t MAX_TRACK_POINTS = 2000;  // per polyline; longer traces are thinned
// Passes marked with their sight line and viewpoint; of more, every so many, so that the plot
// of a flight of hours is the size of one of minutes.
static const size_t MAX_MARKED_PASSES = 200;
static const double CLOSEST_RING = 5.0;       // pixels: marks the closest approach at any scale
static const int AXIS_TICKS = 8;              // at most, per axis of the side view
static const size_t TITLE_LINE = 100;         // characters of the title on one line
static const double ANTIMERIDIAN = 180.0;     // degrees of longitude

// The colours, one per thing shown in both views and the legend.
static const char TRACK_COLOUR[] = "#1f4e9c";
static const char VIEW_COLOUR[] = "#c0392b";
static const char SIGHT_COLOUR[] = "#e0a000";
static const char MERIDIAN_COLOUR[] = "#7a7a7a";
static const char RUNWAY_FILL[] = "#9a9aa0";
static const char RUNWAY_EDGE[] = "#545458";
static const char GROUND_COLOUR[] = "#6a8f4a";
static const char GROUND_FILL[] = "#e4eedb";
static const char POLE_COLOUR[] = "#333";
static const double CHARACTER_WIDTH = 0.6;  // of the font size: a sans-serif character's width, about
static const double GROUND_BAND = 0.06;     // of the side view's range, shown under the ground's line
static const double POLE_CROSS = 7.0;       // pixels from the pole's mark's centre to its arms' ends

namespace {
// Where labels are already drawn, so that a label that would overlap one is left out: where
// passes crowd (a pass every few seconds at a place, a glider circling) one label in several
// has room, and only those are drawn.
struct Room {
    struct Box {
        double Left, Top, Right, Bottom;  // pixels
    };
    std::vector<Box> Taken;
    // Takes the box when it overlaps none taken; false when it does.
    bool Claim(double left, double top, double right, double bottom)
    {
        for (const Box& b : Taken)
            if (left < b.Right && b.Left < right && top < b.Bottom && b.Top < bottom)
                return false;
        Taken.push_back(Box{left, top, right, bottom});
        return true;
    }
    // A text of `size` with its baseline's left end at (x, y).
    bool ClaimText(double x, double y, double size, const std::string& text)
    {
        return Claim(x, y - size * 0.8, x + size * CHARACTER_WIDTH * static_cast<double>(text.size()), y + size * 0.2);
    }
};
}

namespace {
struct Frame {
    double OriginLatitude, OriginLongitude;  // degrees: the aircraft's first position
    double MinEast, MaxEast, MinNorth, MaxNorth;  // metres
    double Scale;                            // pixels per metre
    double Left, Top;                        // pixels: where MinEast, MaxNorth land
};
}

static EastNorth Local(const Frame& f, double latitude, double longitude)
{
    return Earth_Offset(f.OriginLatitude, f.OriginLongitude, latitude, longitude);
}

static void ToPixels(const Frame& f, const EastNorth& p, double* x, double* y)
{
    *x = f.Left + (p.East - f.MinEast) * f.Scale;
    *y = f.Top + (f.MaxNorth - p.North) * f.Scale;
}

static Frame TopFrame(const std::vector<TraceRow>& rows)
{
    Frame f = {};
    f.OriginLatitude = rows.front().AircraftLatitude;
    f.OriginLongitude = rows.front().AircraftLongitude;
    f.MinEast = f.MinNorth = HUGE_VAL;
    f.MaxEast = f.MaxNorth = -HUGE_VAL;
    auto extend = [&f](const EastNorth& p) {
        f.MinEast = std::min(f.MinEast, p.East);
        f.MaxEast = std::max(f.MaxEast, p.East);
        f.MinNorth = std::min(f.MinNorth, p.North);
        f.MaxNorth = std::max(f.MaxNorth, p.North);
    };
    for (const TraceRow& row : rows) {
        extend(Local(f, row.AircraftLatitude, row.AircraftLongitude));
        if (row.ViewWritten)
            extend(Local(f, row.View.Latitude, row.View.Longitude));
    }
    const double spanEast = std::max(f.MaxEast - f.MinEast, 100.0);
    const double spanNorth = std::max(f.MaxNorth - f.MinNorth, 100.0);
    const double areaWidth = WIDTH - 2 * MARGIN;
    f.Scale = std::min(areaWidth / spanEast, (TOP_HEIGHT - 20.0) / spanNorth);
    f.Left = MARGIN + (areaWidth - spanEast * f.Scale) * 0.5;
    f.Top = MARGIN + 20.0 + (TOP_HEIGHT - 20.0 - spanNorth * f.Scale) * 0.5;
    return f;
}

static size_t Stride(size_t count)
{
    return count / MAX_TRACK_POINTS + 1;
}

// Every how many passes one is marked: 1 up to MAX_MARKED_PASSES passes.
static int PassStride(size_t passes)
{
    return static_cast<int>((passes + MAX_MARKED_PASSES - 1) / MAX_MARKED_PASSES);
}

static bool Marked(int pass, int stride)
{
    return stride <= 1 || (pass - 1) % stride == 0;
}

static void Polyline(FILE* out, const std::vector<double>& xs, const std::vector<double>& ys, const char* style)
{
    std::fprintf(out, "<polyline fill=\"none\" %s points=\"", style);
    for (size_t i = 0; i < xs.size(); ++i)
        std::fprintf(out, "%.1f,%.1f ", xs[i], ys[i]);
    std::fprintf(out, "\"/>\n");
}

// The smallest step of 1, 2 or 5 times a power of ten that cuts `span` (> 0) into at most
// `count` parts.
static double TickStep(double span, int count)
{
    const double power = std::pow(10.0, std::floor(std::log10(span / count)));
    for (double mantissa : {1.0, 2.0, 5.0})
        if (span / (mantissa * power) <= count)
            return mantissa * power;
    return 10.0 * power;
}

// A scale bar of a round length in the top view's lower left corner.
static void ScaleBar(FILE* out, const Frame& f)
{
    const double bar = RoundNumber_AtMost(150.0 / f.Scale);  // metres in about 150 pixels
    const double y = MARGIN + TOP_HEIGHT + 5.0;
    std::fprintf(out, "<g id=\"scale-bar\">\n");
    std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#333\" stroke-width=\"3\"/>\n",
                 MARGIN, y, MARGIN + bar * f.Scale, y);
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\">%g %s</text>\n", MARGIN, y + 16.0,
                 bar >= 1000 ? bar / 1000 : bar, bar >= 1000 ? "km" : "m");
    std::fprintf(out, "</g>\n");
}

// An arrow pointing up, the map's north, in the top view's upper right corner.
static void NorthArrow(FILE* out)
{
    const double x = WIDTH - MARGIN - 12.0, tip = MARGIN + 30.0, tail = tip + 40.0;
    std::fprintf(out, "<g id=\"north-arrow\" stroke=\"#333\" fill=\"#333\">\n");
    std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke-width=\"2\"/>\n", x, tail, x, tip + 8.0);
    std::fprintf(out, "<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f\"/>\n", x, tip, x - 6.0, tip + 12.0, x + 6.0, tip + 12.0);
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"14\" font-weight=\"bold\" text-anchor=\"middle\" "
                      "stroke=\"none\">N</text>\n", x, tip - 4.0);
    std::fprintf(out, "</g>\n");
}

// The first tick at which the aircraft's longitude jumps by more than half a turn, the
// crossing of the antimeridian; rows.size() when it never crosses.
static size_t AntimeridianCrossing(const std::vector<TraceRow>& rows)
{
    for (size_t i = 1; i < rows.size(); ++i)
        if (std::fabs(rows[i].AircraftLongitude - rows[i - 1].AircraftLongitude) > ANTIMERIDIAN)
            return i;
    return rows.size();
}

// The 180 degree meridian across the top view, and when the aircraft crossed it. Over the
// few kilometres of a plot the meridian runs straight north and south.
static void Antimeridian(FILE* out, const Frame& f, const TraceRow& crossing)
{
    double x, y;
    ToPixels(f, Local(f, crossing.AircraftLatitude, ANTIMERIDIAN), &x, &y);
    const double top = MARGIN + 20.0, bottom = MARGIN + TOP_HEIGHT;
    std::fprintf(out, "<g id=\"antimeridian\">\n");
    std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.5\" "
                      "stroke-dasharray=\"6 4\"/>\n", x, top + 16.0, x, bottom, MERIDIAN_COLOUR);
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" fill=\"%s\" text-anchor=\"middle\">180&#176; "
                      "(antimeridian), crossed at %.1f s</text>\n", x, top + 10.0, MERIDIAN_COLOUR, crossing.Seconds);
    std::fprintf(out, "</g>\n");
}

// The runway's four corners, metres from the frame's origin.
static std::vector<EastNorth> RunwayCorners(const Frame& f, const Scenery& scenery)
{
    const EastNorth c = Local(f, scenery.RunwayLatitude, scenery.RunwayLongitude);
    const double h = scenery.RunwayHeading * HOSTSIM_RADIANS_PER_DEGREE;
    const double l = scenery.RunwayLength * 0.5, w = scenery.RunwayWidth * 0.5;
    std::vector<EastNorth> corners;
    for (const double along : {-l, l})
        for (const double across : along < 0.0 ? std::vector<double>{-w, w} : std::vector<double>{w, -w})
            corners.push_back(EastNorth{c.East + along * std::sin(h) + across * std::cos(h),
                                        c.North + along * std::cos(h) - across * std::sin(h)});
    return corners;
}

// Whether a point lies on the runway, in its own frame.
static bool OverRunway(const Frame& f, const Scenery& scenery, double latitude, double longitude)
{
    const EastNorth c = Local(f, scenery.RunwayLatitude, scenery.RunwayLongitude);
    const EastNorth p = Local(f, latitude, longitude);
    const double h = scenery.RunwayHeading * HOSTSIM_RADIANS_PER_DEGREE;
    const double de = p.East - c.East, dn = p.North - c.North;
    const double along = de * std::sin(h) + dn * std::cos(h), across = de * std::cos(h) - dn * std::sin(h);
    return std::fabs(along) <= scenery.RunwayLength * 0.5 && std::fabs(across) <= scenery.RunwayWidth * 0.5;
}

static void Runway(FILE* out, const Frame& f, const Scenery& scenery)
{
    std::fprintf(out, "<polygon id=\"runway\" fill=\"%s\" stroke=\"%s\" stroke-width=\"1\" points=\"", RUNWAY_FILL, RUNWAY_EDGE);
    for (const EastNorth& corner : RunwayCorners(f, scenery)) {
        double x, y;
        ToPixels(f, corner, &x, &y);
        std::fprintf(out, "%.1f,%.1f ", x, y);
    }
    std::fprintf(out, "\"/>\n");
}

// The top view's drawing area, pixels.
static bool InTopView(double x, double y)
{
    return x >= MARGIN && x <= WIDTH - MARGIN && y >= MARGIN + 20.0 && y <= MARGIN + TOP_HEIGHT;
}

// The pole the track comes near enough for it to lie in the top view, and its name's place:
// the mark and its name take their room first (*named says whether the name has it), and are
// drawn last, over the track's marks. False when no pole lies in the view.
namespace {
struct PoleMark {
    bool Shown, Named;
    double X, Y;  // pixels
    std::string Name;
};
}
static PoleMark PlacePole(const Frame& f, const std::vector<TraceRow>& rows, Room* room)
{
    PoleMark p = {};
    const double latitude = rows.front().AircraftLatitude >= 0.0 ? 90.0 : -90.0;
    ToPixels(f, Local(f, latitude, 0.0), &p.X, &p.Y);
    p.Shown = InTopView(p.X, p.Y);
    if (!p.Shown)
        return p;
    p.Name = latitude > 0.0 ? "north pole" : "south pole";
    room->Claim(p.X - POLE_CROSS, p.Y - POLE_CROSS, p.X + POLE_CROSS, p.Y + POLE_CROSS);
    const double width = 12.0 * CHARACTER_WIDTH * static_cast<double>(p.Name.size());
    p.Named = room->ClaimText(p.X - POLE_CROSS - 4.0 - width, p.Y - 4.0, 12.0, p.Name);
    return p;
}

static void DrawPole(FILE* out, const PoleMark& p)
{
    std::fprintf(out, "<g id=\"pole\">\n");
    // A white edge under the cross, so that it shows over a crowd of marks.
    for (const auto& pen : {std::make_pair("white", 5.0), std::make_pair(POLE_COLOUR, 2.0)})
        std::fprintf(out, "<path d=\"M%.1f %.1fh%.1fM%.1f %.1fv%.1f\" stroke=\"%s\" stroke-width=\"%.0f\"/>\n", p.X - POLE_CROSS,
                     p.Y, 2 * POLE_CROSS, p.X, p.Y - POLE_CROSS, 2 * POLE_CROSS, pen.first, pen.second);
    if (p.Named)
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\" text-anchor=\"end\" fill=\"%s\">%s</text>\n",
                     p.X - POLE_CROSS - 4.0, p.Y - 4.0, POLE_COLOUR, p.Name.c_str());
    std::fprintf(out, "</g>\n");
}

// Returns whether it marked a pole.
static bool TopView(FILE* out, const std::vector<TraceRow>& rows, const std::vector<PassSummary>& passes,
                    const Scenery& scenery)
{
    const Frame f = TopFrame(rows);
    Room room;
    room.Claim(WIDTH - MARGIN - 30.0, MARGIN, WIDTH - MARGIN, MARGIN + 75.0);               // the north arrow
    room.Claim(MARGIN, MARGIN + TOP_HEIGHT - 5.0, MARGIN + 200.0, MARGIN + TOP_HEIGHT + 25.0);  // the scale bar
    std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"14\" font-weight=\"bold\">Top view (north up)</text>\n",
                 MARGIN, MARGIN);
    if (scenery.HasRunway)
        Runway(out, f, scenery);
    const size_t stride = Stride(rows.size());
    std::vector<double> xs, ys, vxs, vys;
    for (size_t i = 0; i < rows.size(); i += stride) {
        double x, y;
        ToPixels(f, Local(f, rows[i].AircraftLatitude, rows[i].AircraftLongitude), &x, &y);
        xs.push_back(x);
        ys.push_back(y);
    }
    const std::string trackStyle = std::string("stroke=\"") + TRACK_COLOUR + "\" stroke-width=\"1.5\"";
    Polyline(out, xs, ys, trackStyle.c_str());

    // The start's label first, then the passes' numbers, then their distances: each where it
    // has room.
    double sx, sy;
    ToPixels(f, EastNorth{0.0, 0.0}, &sx, &sy);
    if (room.ClaimText(sx + 5, sy + 12, 11.0, "start"))
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" fill=\"%s\">start</text>\n", sx + 5, sy + 12,
                     TRACK_COLOUR);
    const PoleMark pole = PlacePole(f, rows, &room);
    struct DistanceLabel {
        double X, Y;  // pixels: the text's baseline's left end
        std::string Text;
    };
    std::vector<DistanceLabel> distanceLabels;  // drawn after the pass numbers have taken their room

    // Sight lines at each pass's closest approach. A line of 25 m is a pixel or two on a map
    // of kilometres, so a ring of fixed size and the distance mark where it is.
    size_t at = 0;
    const int passStride = PassStride(passes.size());
    std::fprintf(out, "<g id=\"sight-lines\" stroke=\"%s\">\n", SIGHT_COLOUR);
    for (const PassSummary& pass : passes) {
        if (!Marked(pass.Number, passStride))
            continue;
        while (at < rows.size() && rows[at].Seconds < pass.ClosestSeconds)
            ++at;
        if (at == rows.size())
            break;
        double ax, ay, vx, vy;
        ToPixels(f, Local(f, rows[at].AircraftLatitude, rows[at].AircraftLongitude), &ax, &ay);
        ToPixels(f, Local(f, rows[at].View.Latitude, rows[at].View.Longitude), &vx, &vy);
        std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke-width=\"1.5\"/>\n", ax, ay, vx, vy);
        std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke-width=\"1.5\"/>\n", ax, ay,
                     CLOSEST_RING);
        char text[32];
        std::snprintf(text, sizeof text, "%.0f m", pass.ClosestMetres);
        distanceLabels.push_back(DistanceLabel{ax + CLOSEST_RING + 2.0, ay + CLOSEST_RING + 8.0, text});
    }
    std::fprintf(out, "</g>\n");
    for (const TraceRow& row : rows) {
        if (!row.PassStart || !Marked(row.Pass, passStride))
            continue;
        double x, y;
        ToPixels(f, Local(f, row.View.Latitude, row.View.Longitude), &x, &y);
        std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"%s\"/>\n", x, y, VIEW_COLOUR);
        if (room.ClaimText(x + 5, y - 4, 11.0, std::to_string(row.Pass)))
            std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" fill=\"%s\">%d</text>\n", x + 5, y - 4,
                         VIEW_COLOUR, row.Pass);
    }
    std::fprintf(out, "<g id=\"distances\">\n");
    for (const DistanceLabel& d : distanceLabels)
        if (room.ClaimText(d.X, d.Y, 10.0, d.Text))
            std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"10\" fill=\"%s\">%s</text>\n", d.X, d.Y, SIGHT_COLOUR,
                         d.Text.c_str());
    std::fprintf(out, "</g>\n");
    // The travelling viewpoint's own path, where it moves within a pass.
    for (size_t i = 0; i < rows.size(); i += stride) {
        if (!rows[i].ViewWritten)
            continue;
        double x, y;
        ToPixels(f, Local(f, rows[i].View.Latitude, rows[i].View.Longitude), &x, &y);
        vxs.push_back(x);
        vys.push_back(y);
    }
    std::fprintf(out, "<g opacity=\"0.5\">\n");
    for (size_t i = 0; i < vxs.size(); ++i)
        std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"1\" fill=\"%s\"/>\n", vxs[i], vys[i], VIEW_COLOUR);
    std::fprintf(out, "</g>\n");
    const size_t crossing = AntimeridianCrossing(rows);
    if (crossing < rows.size())
        Antimeridian(out, f, rows[crossing]);
    if (pole.Shown)
        DrawPole(out, pole);
    ScaleBar(out, f);
    NorthArrow(out);
    return pole.Shown;
}

// Ticks at round values along one axis of the side view: a grid line and a label with its
// unit for each. `place` turns a value into the pixel along the axis.
template <typename Place>
static void Ticks(FILE* out, bool vertical, double low, double high, const char* unit, Place place)
{
    const double step = TickStep(high - low, AXIS_TICKS);
    const double areaWidth = WIDTH - 2 * MARGIN;
    for (double value = std::ceil(low / step) * step; value <= high + step * 1e-9; value += step) {
        const double at = place(value);
        const double shown = std::fabs(value) < step * 1e-9 ? 0.0 : value;  // no "-0"
        if (vertical) {
            std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", MARGIN, at,
                         MARGIN + areaWidth, at);
            std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\">%g %s</text>\n",
                         MARGIN - 4.0, at + 4.0, shown, unit);
        } else {
            std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", at, SIDE_TOP, at,
                         SIDE_TOP + SIDE_HEIGHT);
            std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"middle\">%g %s</text>\n", at,
                         SIDE_TOP + SIDE_HEIGHT + 14.0, shown, unit);
        }
    }
}

static void SideView(FILE* out, const std::vector<TraceRow>& rows, const Scenery& scenery)
{
    // The ground is in range, so that the heights above it read off the plot.
    double low = scenery.GroundMetres, high = scenery.GroundMetres;
    for (const TraceRow& row : rows) {
        low = std::min(low, row.AircraftAltitude);
        high = std::max(high, row.AircraftAltitude);
        if (row.ViewWritten) {
            low = std::min(low, row.View.Altitude);
            high = std::max(high, row.View.Altitude);
        }
    }
    if (high - low < 20.0) {
        const double middle = (high + low) * 0.5;
        low = middle - 10.0;
        high = middle + 10.0;
    }
    low -= (high - low) * GROUND_BAND;  // a band of ground under its line
    const double seconds = std::max(rows.back().Seconds, 1.0);
    const double areaWidth = WIDTH - 2 * MARGIN;
    auto x = [&](double t) { return MARGIN + t / seconds * areaWidth; };
    auto y = [&](double metres) { return SIDE_TOP + (high - metres) / (high - low) * SIDE_HEIGHT; };

    std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"14\" font-weight=\"bold\">Side view: altitude over time</text>\n",
                 MARGIN, SIDE_TOP - 15);
    // The ground under the lowest line, and where the aircraft is over the runway, on it.
    std::fprintf(out, "<g id=\"ground\">\n");
    std::fprintf(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>\n", MARGIN,
                 y(scenery.GroundMetres), areaWidth, SIDE_TOP + SIDE_HEIGHT - y(scenery.GroundMetres), GROUND_FILL);
    std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.5\"/>\n",
                 MARGIN, y(scenery.GroundMetres), MARGIN + areaWidth, y(scenery.GroundMetres), GROUND_COLOUR);
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\" fill=\"%s\">%s %.0f m</text>\n",
                 MARGIN + areaWidth - 4.0, y(scenery.GroundMetres) - 4.0, GROUND_COLOUR, LEGEND_GROUND, scenery.GroundMetres);
    if (scenery.HasRunway) {
        const Frame f = TopFrame(rows);
        for (size_t i = 0; i < rows.size();) {
            if (!OverRunway(f, scenery, rows[i].AircraftLatitude, rows[i].AircraftLongitude)) {
                ++i;
                continue;
            }
            const size_t first = i;
            while (i < rows.size() && OverRunway(f, scenery, rows[i].AircraftLatitude, rows[i].AircraftLongitude))
                ++i;
            std::fprintf(out, "<line class=\"over-runway\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
                              "stroke-width=\"4\"/>\n", x(rows[first].Seconds), y(scenery.GroundMetres),
                         std::max(x(rows[i - 1].Seconds), x(rows[first].Seconds) + 1.0), y(scenery.GroundMetres), RUNWAY_EDGE);
        }
    }
    std::fprintf(out, "</g>\n");
    std::fprintf(out, "<g id=\"side-axes\">\n");
    Ticks(out, true, low, high, "m", y);
    Ticks(out, false, 0.0, seconds, "s", x);
    std::fprintf(out, "</g>\n");
    std::fprintf(out, "<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"none\" stroke=\"#999\"/>\n",
                 MARGIN, SIDE_TOP, areaWidth, SIDE_HEIGHT);
    const size_t stride = Stride(rows.size());
    std::vector<double> axs, ays, vxs, vys;
    for (size_t i = 0; i < rows.size(); i += stride) {
        axs.push_back(x(rows[i].Seconds));
        ays.push_back(y(rows[i].AircraftAltitude));
        if (rows[i].ViewWritten) {
            vxs.push_back(x(rows[i].Seconds));
            vys.push_back(y(rows[i].View.Altitude));
        }
    }
    const std::string viewStyle = std::string("stroke=\"") + VIEW_COLOUR + "\" stroke-width=\"1\"";
    const std::string trackStyle = std::string("stroke=\"") + TRACK_COLOUR + "\" stroke-width=\"1.5\"";
    Polyline(out, vxs, vys, viewStyle.c_str());
    Polyline(out, axs, ays, trackStyle.c_str());
}

// What each mark of both views means: a swatch drawn as in the views, and its label in the
// words the other pictures use (hostsim/pictures/legend.h), two to a row.
static void Legend(FILE* out, bool crossesAntimeridian, int passStride, bool runway, bool pole)
{
    enum Swatch { LINE, DOT, RING, BAND, DASHED, FILL, CROSS };
    struct Entry {
        Swatch Kind;
        const char* Colour;
        std::string Text;
    };
    std::string starts = std::string(LEGEND_PASS_START) + ", its number";
    if (passStride > 1)  // a long run's: one pass in passStride is marked
        starts += ", one in " + std::to_string(passStride);
    std::vector<Entry> entries = {
        {LINE, TRACK_COLOUR, std::string(LEGEND_FLOWN) + " of the " + LEGEND_AIRCRAFT + " (top), its altitude (side)"},
        {DOT, VIEW_COLOUR, starts},
        {LINE, VIEW_COLOUR, std::string(LEGEND_VIEWPOINT) + ": altitude (side); faint dots: where it moved"},
        {RING, SIGHT_COLOUR, std::string(LEGEND_SIGHT_LINE) + " at the " + LEGEND_CLOSEST + ", its distance"},
        {FILL, GROUND_COLOUR, std::string(LEGEND_GROUND) + " (side)"},
    };
    if (runway)
        entries.push_back({BAND, RUNWAY_EDGE, std::string(LEGEND_RUNWAY) + " (top); over it (side)"});
    if (pole)
        entries.push_back({CROSS, POLE_COLOUR, std::string("the ") + LEGEND_POLE});
    if (crossesAntimeridian)
        entries.push_back({DASHED, MERIDIAN_COLOUR, "the antimeridian, 180&#176; of longitude"});
    const double column = (WIDTH - 2 * MARGIN) / 2.0;
    std::fprintf(out, "<g id=\"legend\">\n");
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const double x = MARGIN + static_cast<double>(i % 2) * column, y = LEGEND_TOP + static_cast<double>(i / 2) * LEGEND_ROW;
        switch (e.Kind) {
        case LINE:
        case DASHED:
            std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.5\"%s/>\n",
                         x, y, x + 22.0, y, e.Colour, e.Kind == DASHED ? " stroke-dasharray=\"6 4\"" : "");
            break;
        case DOT:
            std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"%s\"/>\n", x + 11.0, y, e.Colour);
            break;
        case RING:
            std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.5\"/>\n",
                         x, y, x + 22.0, y, e.Colour);
            std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\"/>\n",
                         x, y, CLOSEST_RING, e.Colour);
            break;
        case BAND:
            std::fprintf(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"22\" height=\"6\" fill=\"%s\" stroke=\"%s\"/>\n", x,
                         y - 3.0, RUNWAY_FILL, e.Colour);
            break;
        case FILL:
            std::fprintf(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"22\" height=\"6\" fill=\"%s\"/>\n", x, y, GROUND_FILL);
            std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.5\"/>\n",
                         x, y, x + 22.0, y, e.Colour);
            break;
        case CROSS:
            std::fprintf(out, "<path d=\"M%.1f %.1fh%.1fM%.1f %.1fv%.1f\" stroke=\"%s\" stroke-width=\"2\"/>\n", x + 11.0 - POLE_CROSS,
                         y, 2 * POLE_CROSS, x + 11.0, y - POLE_CROSS, 2 * POLE_CROSS, e.Colour);
            break;
        }
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\">%s</text>\n", x + 30.0, y + 4.0, e.Text.c_str());
    }
    std::fprintf(out, "</g>\n");
}

// The text of a title, safe inside SVG markup.
static std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

bool Plot_Write(const std::string& path, const std::string& title, const std::vector<TraceRow>& rows,
                const std::vector<PassSummary>& passes, const Scenery& scenery)
{
    if (rows.empty())
        return false;
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr)
        return false;
    std::fprintf(out, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                      "font-family=\"sans-serif\">\n", WIDTH, HEIGHT, WIDTH, HEIGHT);
    std::fprintf(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
    // A long title is broken after the last comma that fits a line.
    const size_t comma = title.size() > TITLE_LINE ? title.rfind(", ", TITLE_LINE) : std::string::npos;
    const std::string first = comma == std::string::npos ? title : title.substr(0, comma + 1);
    const std::string second = comma == std::string::npos ? "" : title.substr(comma + 2);
    std::fprintf(out, "<text x=\"%.0f\" y=\"18\" font-size=\"13\">%s</text>\n", MARGIN, Escaped(first).c_str());
    if (!second.empty())
        std::fprintf(out, "<text x=\"%.0f\" y=\"33\" font-size=\"13\">%s</text>\n", MARGIN, Escaped(second).c_str());
    const bool pole = TopView(out, rows, passes, scenery);
    SideView(out, rows, scenery);
    Legend(out, AntimeridianCrossing(rows) < rows.size(), PassStride(passes.size()), scenery.HasRunway, pole);
    std::fprintf(out, "</svg>\n");
    return std::fclose(out) == 0;
}
