// Per-pass figures of a run, from its trace.
#include "hostsim/summary.h"

#include <cmath>

#include "hostsim/earth.h"

static const double RADIANS_PER_DEGREE = HOSTSIM_PI / 180.0;

double Summary_Distance(double latitudeA, double longitudeA, double latitudeB, double longitudeB)
{
    const EastNorth offset = Earth_Offset(latitudeA, longitudeA, latitudeB, longitudeB);
    return std::hypot(offset.East, offset.North);
}

// Signed difference b - a of two headings, -180..180 degrees.
static double HeadingChange(double a, double b)
{
    double change = std::fmod(b - a + 540.0, 360.0) - 180.0;
    return change;
}

static PassSummary StartSummary(const TraceRow& row)
{
    PassSummary pass = {};
    pass.Number = row.Pass;
    pass.StartSeconds = row.Seconds;
    pass.SpeedKnots = row.SpeedKnots;
    // Along the track: the module's lead distance (times the cosine of the pitch).
    const EastNorth toView = Earth_Offset(row.AircraftLatitude, row.AircraftLongitude, row.View.Latitude, row.View.Longitude);
    const double h = row.Heading * RADIANS_PER_DEGREE;
    pass.LeadMetres = toView.East * std::sin(h) + toView.North * std::cos(h);
    pass.ClosestMetres = HUGE_VAL;
    return pass;
}

static void Observe(PassSummary* pass, const TraceRow& start, const TraceRow& row)
{
    pass->EndSeconds = row.Seconds;
    pass->TurnDegrees = std::fmax(pass->TurnDegrees, std::fabs(HeadingChange(start.Heading, row.Heading)));
    const EastNorth toView = Earth_Offset(row.AircraftLatitude, row.AircraftLongitude, row.View.Latitude, row.View.Longitude);
    const double distance = std::hypot(toView.East, toView.North);
    if (!(distance < pass->ClosestMetres))
        return;
    pass->ClosestMetres = distance;
    pass->ClosestSeconds = row.Seconds;
    pass->HeightMetres = row.View.Altitude - row.AircraftAltitude;
    // The track's right-hand side points along (cos h, -sin h) in east and north.
    const double h = row.Heading * RADIANS_PER_DEGREE;
    const double right = toView.East * std::cos(h) - toView.North * std::sin(h);
    pass->Side = right > 0.0 ? +1 : right < 0.0 ? -1 : 0;
}

std::vector<PassSummary> Summary_Passes(const std::vector<TraceRow>& rows)
{
    std::vector<PassSummary> passes;
    const TraceRow* start = nullptr;
    for (const TraceRow& row : rows) {
        if (row.Pass == 0)
            continue;
        if (row.PassStart || start == nullptr) {
            if (!passes.empty())
                passes.back().Complete = true;
            passes.push_back(StartSummary(row));
            start = &row;
        }
        Observe(&passes.back(), *start, row);
    }
    return passes;
}

void Summary_Print(FILE* file, const std::vector<PassSummary>& passes)
{
    std::fprintf(file, "%5s %9s %7s %9s %10s %7s %6s %9s %7s\n", "pass", "start s", "speed", "ahead m",
                 "closest m", "at s", "side", "height m", "turn");
    for (const PassSummary& p : passes) {
        std::fprintf(file, "%5d %9.2f %7.1f %9.1f %10.1f %7.2f %6s %+9.1f %6.0f%s\n", p.Number, p.StartSeconds,
                     p.SpeedKnots, p.LeadMetres, p.ClosestMetres, p.ClosestSeconds - p.StartSeconds,
                     p.Side > 0 ? "right" : p.Side < 0 ? "left" : "on", p.HeightMetres, p.TurnDegrees,
                     p.Complete ? "" : "  (cut short)");
    }
}
