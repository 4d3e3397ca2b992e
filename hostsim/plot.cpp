// The SVG plot of a run.
#include "hostsim/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hostsim/earth.h"

// Layout, in SVG user units (pixels).
static const double WIDTH = 900.0;
static const double MARGIN = 50.0;
static const double TOP_HEIGHT = 560.0;   // the top view's drawing area
static const double SIDE_TOP = 680.0;     // where the side view starts
static const double SIDE_HEIGHT = 180.0;
static const double HEIGHT = 910.0;
static const size_t MAX_TRACK_POINTS = 2000;  // per polyline; longer traces are thinned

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

static void Polyline(FILE* out, const std::vector<double>& xs, const std::vector<double>& ys, const char* style)
{
    std::fprintf(out, "<polyline fill=\"none\" %s points=\"", style);
    for (size_t i = 0; i < xs.size(); ++i)
        std::fprintf(out, "%.1f,%.1f ", xs[i], ys[i]);
    std::fprintf(out, "\"/>\n");
}

// A scale bar of a round length in the top view's lower left corner.
static void ScaleBar(FILE* out, const Frame& f)
{
    const double wanted = 150.0 / f.Scale;  // metres in about 150 pixels
    double bar = std::pow(10.0, std::floor(std::log10(wanted)));
    if (bar * 5 <= wanted)
        bar *= 5;
    else if (bar * 2 <= wanted)
        bar *= 2;
    const double y = MARGIN + TOP_HEIGHT + 5.0;
    std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#333\" stroke-width=\"3\"/>\n",
                 MARGIN, y, MARGIN + bar * f.Scale, y);
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\">%g %s</text>\n", MARGIN, y + 16.0,
                 bar >= 1000 ? bar / 1000 : bar, bar >= 1000 ? "km" : "m");
}

static void TopView(FILE* out, const std::vector<TraceRow>& rows, const std::vector<PassSummary>& passes)
{
    const Frame f = TopFrame(rows);
    std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"14\" font-weight=\"bold\">Top view (north up)</text>\n",
                 MARGIN, MARGIN);
    const size_t stride = Stride(rows.size());
    std::vector<double> xs, ys, vxs, vys;
    for (size_t i = 0; i < rows.size(); i += stride) {
        double x, y;
        ToPixels(f, Local(f, rows[i].AircraftLatitude, rows[i].AircraftLongitude), &x, &y);
        xs.push_back(x);
        ys.push_back(y);
    }
    Polyline(out, xs, ys, "stroke=\"#1f4e9c\" stroke-width=\"1.5\"");

    // Sight lines at each pass's closest approach, then the viewpoints with their numbers.
    size_t at = 0;
    for (const PassSummary& pass : passes) {
        while (at < rows.size() && rows[at].Seconds < pass.ClosestSeconds)
            ++at;
        if (at == rows.size())
            break;
        double ax, ay, vx, vy;
        ToPixels(f, Local(f, rows[at].AircraftLatitude, rows[at].AircraftLongitude), &ax, &ay);
        ToPixels(f, Local(f, rows[at].View.Latitude, rows[at].View.Longitude), &vx, &vy);
        std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e0a000\" stroke-width=\"1\"/>\n",
                     ax, ay, vx, vy);
    }
    for (const TraceRow& row : rows) {
        if (!row.PassStart)
            continue;
        double x, y;
        ToPixels(f, Local(f, row.View.Latitude, row.View.Longitude), &x, &y);
        std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"#c0392b\"/>\n", x, y);
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" fill=\"#c0392b\">%d</text>\n", x + 5, y - 4,
                     row.Pass);
    }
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
        std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"1\" fill=\"#c0392b\"/>\n", vxs[i], vys[i]);
    std::fprintf(out, "</g>\n");
    double sx, sy;
    ToPixels(f, EastNorth{0.0, 0.0}, &sx, &sy);
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" fill=\"#1f4e9c\">start</text>\n", sx + 5, sy + 12);
    ScaleBar(out, f);
}

static void SideView(FILE* out, const std::vector<TraceRow>& rows)
{
    double low = HUGE_VAL, high = -HUGE_VAL;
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
    const double seconds = std::max(rows.back().Seconds, 1.0);
    const double areaWidth = WIDTH - 2 * MARGIN;
    auto x = [&](double t) { return MARGIN + t / seconds * areaWidth; };
    auto y = [&](double metres) { return SIDE_TOP + (high - metres) / (high - low) * SIDE_HEIGHT; };

    std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"14\" font-weight=\"bold\">Side view: altitude over time</text>\n",
                 MARGIN, SIDE_TOP - 15);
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
    Polyline(out, vxs, vys, "stroke=\"#c0392b\" stroke-width=\"1\"");
    Polyline(out, axs, ays, "stroke=\"#1f4e9c\" stroke-width=\"1.5\"");
    std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\">%.0f m</text>\n", 4.0, SIDE_TOP + 10, high);
    std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\">%.0f m</text>\n", 4.0, SIDE_TOP + SIDE_HEIGHT, low);
    std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\">0 s</text>\n", MARGIN, SIDE_TOP + SIDE_HEIGHT + 14);
    std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\" text-anchor=\"end\">%.0f s</text>\n",
                 MARGIN + areaWidth, SIDE_TOP + SIDE_HEIGHT + 14, seconds);
    std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"12\"><tspan fill=\"#1f4e9c\">aircraft</tspan>"
                      "  <tspan fill=\"#c0392b\">viewpoint</tspan>  <tspan fill=\"#e0a000\">sight line at the closest approach</tspan></text>\n",
                 MARGIN, HEIGHT - 12.0);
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
                const std::vector<PassSummary>& passes)
{
    if (rows.empty())
        return false;
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr)
        return false;
    std::fprintf(out, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                      "font-family=\"sans-serif\">\n", WIDTH, HEIGHT, WIDTH, HEIGHT);
    std::fprintf(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
    std::fprintf(out, "<text x=\"%.0f\" y=\"24\" font-size=\"16\">%s</text>\n", MARGIN, Escaped(title).c_str());
    TopView(out, rows, passes);
    SideView(out, rows);
    std::fprintf(out, "</svg>\n");
    return std::fclose(out) == 0;
}
