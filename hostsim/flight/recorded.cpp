// Recorded flights as the stand-in flies them: the fixes of an IGC log, joined by great circles.
#include "hostsim/flight/recorded.h"

#include <algorithm>
#include <cmath>

#include "hostsim/flight/earth.h"

double Recorded_Altitude(const RecordedFlight& flight, size_t index)
{
    const IgcFix& fix = flight.Log.Fixes[index];
    return flight.Gnss ? fix.GnssAltitude : fix.PressureAltitude;
}

static double Since(const RecordedFlight& flight, size_t index)
{
    return flight.Log.Fixes[index].Seconds - flight.Log.Fixes.front().Seconds;
}

static RecordedStretch StretchFrom(const RecordedFlight& flight, size_t index)
{
    const IgcFix& from = flight.Log.Fixes[index];
    const IgcFix& to = flight.Log.Fixes[index + 1];
    const EastNorth offset = Earth_Offset(from.Latitude, from.Longitude, to.Latitude, to.Longitude);
    RecordedStretch s;
    s.Metres = std::hypot(offset.East, offset.North);
    s.Course = std::atan2(offset.East, offset.North) * HOSTSIM_DEGREES_PER_RADIAN;
    s.Seconds = to.Seconds - from.Seconds;
    s.MetresPerSecond = s.Metres / s.Seconds;
    s.Climb = (Recorded_Altitude(flight, index + 1) - Recorded_Altitude(flight, index)) / s.Seconds;
    s.Bank = 0.0;
    return s;
}

static bool Standing(const RecordedStretch& s)
{
    return s.MetresPerSecond < RECORDED_STANDING_KNOTS * METRES_PER_SECOND_PER_KNOT;
}

// The bank of the turn at the end of `stretch` (from fix `index`) into the `next` one's course,
// as flown in the half of each stretch either side of the fix between them.
static double Bank(const RecordedFlight& flight, size_t index, const RecordedStretch& stretch, const RecordedStretch& next)
{
    if (Standing(stretch) || Standing(next))
        return 0.0;
    const IgcFix& from = flight.Log.Fixes[index];
    const double arriving = Earth_Travel(from.Latitude, from.Longitude, stretch.Course, stretch.Metres).Heading;
    const double rate = Earth_HeadingChange(arriving, next.Course) / ((stretch.Seconds + next.Seconds) * 0.5);
    return Aircraft_Bank(stretch.MetresPerSecond, rate);
}

// The aircraft `seconds` after the start, on stretch `index` (or past its end, on the last).
static void Place(FlightState* state, const RecordedFlight& flight, size_t index)
{
    const IgcFix& from = flight.Log.Fixes[index];
    const RecordedStretch& s = flight.Stretches[index];
    const double share = (state->Seconds - Since(flight, index)) / s.Seconds;
    const EarthPosition at = Earth_Travel(from.Latitude, from.Longitude, s.Course, s.Metres * share);
    state->Latitude = at.Latitude;
    state->Longitude = at.Longitude;
    state->Altitude = Recorded_Altitude(flight, index) + s.Climb * s.Seconds * share;
    state->SpeedKnots = s.MetresPerSecond / METRES_PER_SECOND_PER_KNOT;
    if (Standing(s)) {
        state->Pitch = 0.0;
        state->Bank = 0.0;
        return;
    }
    state->Heading = at.Heading;
    state->Pitch = std::atan2(s.Climb, s.MetresPerSecond) * HOSTSIM_DEGREES_PER_RADIAN;
    state->Bank = s.Bank;
}

FlightState Recorded_Start(const RecordedFlight& flight)
{
    FlightState state = {};
    const IgcFix& first = flight.Log.Fixes.front();
    state.Latitude = first.Latitude;
    state.Longitude = first.Longitude;
    state.Altitude = Recorded_Altitude(flight, 0);
    // Heading for the first fix it moves to: a recorder is often switched on at a standstill.
    for (const RecordedStretch& s : flight.Stretches) {
        if (!Standing(s)) {
            state.Heading = std::fmod(s.Course + 360.0, 360.0);
            break;
        }
    }
    if (flight.Log.Fixes.size() >= 2)
        Place(&state, flight, 0);
    return state;
}

void Recorded_Advance(FlightState* state, const RecordedFlight& flight, double seconds)
{
    state->Seconds += seconds;
    const size_t fixes = flight.Log.Fixes.size();
    if (fixes < 2) {
        state->Fixes.Fix = 1;
        return;
    }
    // The fix flown from last is carried along, not searched for: a tick costs the same at the
    // end of a long log as at its start.
    size_t index = state->Fixes.Fix;
    while (index + 1 < fixes && Since(flight, index + 1) <= state->Seconds)
        ++index;
    state->Fixes.Fix = index;
    Place(state, flight, std::min(index, fixes - 2));
}

RecordedFlight Recorded_Flight(const IgcTrack& log)
{
    RecordedFlight s;
    s.Log = log;
    s.Gnss = std::any_of(log.Fixes.begin(), log.Fixes.end(), [](const IgcFix& f) { return f.Valid && f.GnssAltitude != 0.0; });
    for (size_t i = 0; i + 1 < log.Fixes.size(); ++i)
        s.Stretches.push_back(StretchFrom(s, i));
    for (size_t i = 0; i + 1 < s.Stretches.size(); ++i)
        s.Stretches[i].Bank = Bank(s, i, s.Stretches[i], s.Stretches[i + 1]);
    return s;
}

Scenery Recorded_Scenery(const RecordedFlight& flight)
{
    Scenery s = {};
    s.SpanMetres = SCENERY_DEFAULT_SPAN_METRES;
    const IgcFix& first = flight.Log.Fixes.front();
    s.StartLatitude = first.Latitude;
    s.StartLongitude = first.Longitude;
    s.StartAltitude = Recorded_Altitude(flight, 0);
    // The ground where the flight took off and landed, the lower of the two: a log's lowest
    // fix would put the ground at the aircraft when the whole log is flown at one height.
    // The ground drawn is flat: where the flight goes lower than both ends (a valley) it
    // shows below it.
    s.GroundMetres = std::min(s.StartAltitude, Recorded_Altitude(flight, flight.Log.Fixes.size() - 1));
    s.StartHeading = Recorded_Start(flight).Heading;
    return s;
}

bool Recorded_Finished(const FlightState& state, const RecordedFlight& flight)
{
    return state.Fixes.Fix + 1 >= flight.Log.Fixes.size();
}

double Recorded_Seconds(const RecordedFlight& flight)
{
    return flight.Log.Fixes.back().Seconds - flight.Log.Fixes.front().Seconds;
}
