// The passes of a run, found in its trace.
#include "hostsim/record/passes.h"

#include <cmath>

#include "hostsim/flight/earth.h"

// Closer than this between two ticks the aircraft stands still: its track has no direction.
static const double STILL_METRES = 0.001;
// A viewpoint nearer the track than this is on it: the fields put it within a unit of the
// latitude field (90/10001700 degree, 1.0 m) of where the module meant it.
static const double SIDE_SLACK_METRES = 1.5;

double Passes_Distance(double latitudeA, double longitudeA, double latitudeB, double longitudeB)
{
    const EastNorth offset = Earth_Offset(latitudeA, longitudeA, latitudeB, longitudeB);
    return std::hypot(offset.East, offset.North);
}

static PassSummary StartSummary(const TraceRow& row)
{
    PassSummary pass = {};
    pass.Number = row.Pass;
    pass.StartSeconds = row.Seconds;
    pass.SpeedKnots = row.SpeedKnots;
    // Along the track: the module's lead distance (times the cosine of the pitch).
    const EastNorth toView = Earth_Offset(row.AircraftLatitude, row.AircraftLongitude, row.View.Latitude, row.View.Longitude);
    const double h = row.Heading * HOSTSIM_RADIANS_PER_DEGREE;
    pass.LeadMetres = toView.East * std::sin(h) + toView.North * std::cos(h);
    pass.ClosestMetres = HUGE_VAL;
    return pass;
}

// How far the aircraft turned between two ticks, degrees, positive to the right: the change of
// its heading less the change a great circle between the two positions brings by itself (the
// meridians' convergence; 180 degrees over a pole).
static double StepTurn(const TraceRow& a, const TraceRow& b)
{
    const double change = Earth_HeadingChange(a.Heading, b.Heading);
    const EastNorth forward = Earth_Offset(a.AircraftLatitude, a.AircraftLongitude, b.AircraftLatitude, b.AircraftLongitude);
    if (std::hypot(forward.East, forward.North) < STILL_METRES)
        return change;
    const EastNorth back = Earth_Offset(b.AircraftLatitude, b.AircraftLongitude, a.AircraftLatitude, a.AircraftLongitude);
    const double leaving = std::atan2(forward.East, forward.North) / HOSTSIM_RADIANS_PER_DEGREE;
    const double arriving = std::atan2(back.East, back.North) / HOSTSIM_RADIANS_PER_DEGREE + 180.0;
    return change - Earth_HeadingChange(leaving, arriving);
}

static void Observe(PassSummary* pass, const TraceRow& row)
{
    pass->EndSeconds = row.Seconds;
    const EastNorth toView = Earth_Offset(row.AircraftLatitude, row.AircraftLongitude, row.View.Latitude, row.View.Longitude);
    const double distance = std::hypot(toView.East, toView.North);
    if (!(distance < pass->ClosestMetres))
        return;
    pass->ClosestMetres = distance;
    pass->ClosestSeconds = row.Seconds;
    pass->HeightMetres = row.View.Altitude - row.AircraftAltitude;
    // The track's right-hand side points along (cos h, -sin h) in east and north.
    const double h = row.Heading * HOSTSIM_RADIANS_PER_DEGREE;
    const double right = toView.East * std::cos(h) - toView.North * std::sin(h);
    pass->Side = right > SIDE_SLACK_METRES ? +1 : right < -SIDE_SLACK_METRES ? -1 : 0;
}

void Passes_Observe(PassTable* watch, const TraceRow& row)
{
    if (row.Pass == 0)
        return;
    std::vector<PassSummary>& passes = watch->Passes;
    if (row.PassStart || !watch->HasPrevious) {
        if (!passes.empty())
            passes.back().Complete = true;
        passes.push_back(StartSummary(row));
        watch->Turned = 0.0;
    } else {
        watch->Turned += StepTurn(watch->Previous, row);
        passes.back().TurnDegrees = std::fmax(passes.back().TurnDegrees, std::fabs(watch->Turned));
    }
    Observe(&passes.back(), row);
    watch->Previous = row;
    watch->HasPrevious = true;
}

std::vector<PassSummary> Passes_Find(const std::vector<TraceRow>& rows)
{
    PassTable watch;
    for (const TraceRow& row : rows)
        Passes_Observe(&watch, row);
    return watch.Passes;
}

const PassSummary* Passes_LatestComplete(const PassTable& watch)
{
    for (auto p = watch.Passes.rbegin(); p != watch.Passes.rend(); ++p)
        if (p->Complete)
            return &*p;  // the last or the one before it: only the latest pass is ever incomplete
    return nullptr;
}
