// The pass starts of a run, told from the viewpoint fields alone.
#include "hostsim/record/pass_starts.h"

#include <cmath>
#include <cstdio>

#include "hostsim/flight/earth.h"

// The latitude field's unit is about a metre, so a still viewpoint can seem to move by a
// metre or two between two decodings; a jump of a new pass is at least the lead distance.
static const double PASS_JUMP_SLACK_METRES = 3.0;
// A pass counts as overdue a period after it was due, and a little more: ticks jitter.
static const double PASS_OVERDUE_SLACK_SECONDS = 1.0;

static double Distance(const EastNorth& offset)
{
    return std::hypot(offset.East, offset.North);
}

PassStarts PassStarts_Start(double passSeconds)
{
    PassStarts watch = {};
    watch.EveryTick = passSeconds <= 0.0;
    return watch;
}

void PassStarts_Observe(PassStarts* watch, bool wroteFields, TraceRow* row)
{
    row->PassStart = false;
    if (wroteFields && (!watch->Written || row->View.Latitude != watch->Last.Latitude ||
                        row->View.Longitude != watch->Last.Longitude || row->View.Altitude != watch->Last.Altitude))
        ++watch->Viewpoints;
    if (wroteFields && (watch->EveryTick || !watch->WroteLastTick)) {
        watch->Written = true;
        row->PassStart = true;
    } else if (wroteFields) {
        const double viewMoved = Distance(Earth_Offset(watch->Last.Latitude, watch->Last.Longitude,
                                                       row->View.Latitude, row->View.Longitude));
        const double aircraftMoved = Distance(Earth_Offset(watch->LastLatitude, watch->LastLongitude,
                                                           row->AircraftLatitude, row->AircraftLongitude));
        row->PassStart = viewMoved > aircraftMoved + PASS_JUMP_SLACK_METRES;
    }
    if (row->PassStart) {
        watch->Period = watch->Passes > 0 ? row->Seconds - watch->StartSeconds : 0.0;
        watch->StartSeconds = row->Seconds;
        ++watch->Passes;
    }
    row->Pass = watch->Passes;
    row->ViewWritten = watch->Written;
    watch->WroteLastTick = wroteFields;
    watch->Last = row->View;
    watch->LastLatitude = row->AircraftLatitude;
    watch->LastLongitude = row->AircraftLongitude;
}

void PassStarts_NewFlight(PassStarts* watch, double endedSeconds, double latitude, double longitude)
{
    watch->Passes = 0;
    watch->StartSeconds -= endedSeconds;
    watch->LastLatitude = latitude;
    watch->LastLongitude = longitude;
}

void PassStarts_Slewed(PassStarts* watch, double jumpSeconds)
{
    watch->StartSeconds += jumpSeconds;
}

std::string PassStarts_Status(const PassStarts& watch, double nowSeconds)
{
    char line[128];
    const double since = nowSeconds - watch.StartSeconds;
    if (!watch.Written)
        std::snprintf(line, sizeof line, "no pass yet: the viewpoint has not been written");
    else if (watch.EveryTick)
        std::snprintf(line, sizeof line, "a new pass every tick: %lld viewpoints", static_cast<long long>(watch.Viewpoints));
    else if (watch.Period > 0.0 && since > 2.0 * watch.Period + PASS_OVERDUE_SLACK_SECONDS)
        std::snprintf(line, sizeof line, "none for %.0f s (every %.1f s before): fly-by off?", since, watch.Period);
    else if (watch.Passes == 0)
        std::snprintf(line, sizeof line, "none yet this flight: the latest began %.1f s ago, before the restart", since);
    else if (watch.Period <= 0.0)
        std::snprintf(line, sizeof line, "the latest began %.1f s ago", since);
    else
        std::snprintf(line, sizeof line, "the latest began %.1f s ago (every %.1f s)", since, watch.Period);
    return line;
}
