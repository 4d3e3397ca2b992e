// Recorded flights as the stand-in flies them: the fixes of an IGC log, joined by great circles.
#include "hostsim/flight/recorded.h"

#include <algorithm>
#include <cmath>

#include "hostsim/flight/earth.h"

double Recorded_Altitude(const Scenario& scenario, size_t index)
{
    const IgcFix& fix = scenario.Recording.Fixes[index];
    return scenario.RecordingGnss ? fix.GnssAltitude : fix.PressureAltitude;
}

static double Since(const Scenario& scenario, size_t index)
{
    return scenario.Recording.Fixes[index].Seconds - scenario.Recording.Fixes.front().Seconds;
}

static ScenarioStretch StretchFrom(const Scenario& scenario, size_t index)
{
    const IgcFix& from = scenario.Recording.Fixes[index];
    const IgcFix& to = scenario.Recording.Fixes[index + 1];
    const EastNorth offset = Earth_Offset(from.Latitude, from.Longitude, to.Latitude, to.Longitude);
    ScenarioStretch s;
    s.Metres = std::hypot(offset.East, offset.North);
    s.Course = std::atan2(offset.East, offset.North) * HOSTSIM_DEGREES_PER_RADIAN;
    s.Seconds = to.Seconds - from.Seconds;
    s.MetresPerSecond = s.Metres / s.Seconds;
    s.Climb = (Recorded_Altitude(scenario, index + 1) - Recorded_Altitude(scenario, index)) / s.Seconds;
    s.Bank = 0.0;
    return s;
}

static bool Standing(const ScenarioStretch& s)
{
    return s.MetresPerSecond < RECORDED_STANDING_KNOTS * METRES_PER_SECOND_PER_KNOT;
}

// The bank of the turn at the end of `stretch` (from fix `index`) into the `next` one's course,
// as flown in the half of each stretch either side of the fix between them.
static double Bank(const Scenario& scenario, size_t index, const ScenarioStretch& stretch, const ScenarioStretch& next)
{
    if (Standing(stretch) || Standing(next))
        return 0.0;
    const IgcFix& from = scenario.Recording.Fixes[index];
    const double arriving = Earth_Travel(from.Latitude, from.Longitude, stretch.Course, stretch.Metres).Heading;
    const double rate = Earth_HeadingChange(arriving, next.Course) / ((stretch.Seconds + next.Seconds) * 0.5);
    return Flight_Bank(stretch.MetresPerSecond, rate);
}

// The aircraft `seconds` after the start, on stretch `index` (or past its end, on the last).
static void Place(FlightState* state, const Scenario& scenario, size_t index)
{
    const IgcFix& from = scenario.Recording.Fixes[index];
    const ScenarioStretch& s = scenario.Stretches[index];
    const double share = (state->Seconds - Since(scenario, index)) / s.Seconds;
    const EarthPosition at = Earth_Travel(from.Latitude, from.Longitude, s.Course, s.Metres * share);
    state->Latitude = at.Latitude;
    state->Longitude = at.Longitude;
    state->Altitude = Recorded_Altitude(scenario, index) + s.Climb * s.Seconds * share;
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

FlightState Recorded_Start(const Scenario& scenario)
{
    FlightState state = {};
    const IgcFix& first = scenario.Recording.Fixes.front();
    state.Latitude = first.Latitude;
    state.Longitude = first.Longitude;
    state.Altitude = Recorded_Altitude(scenario, 0);
    // Heading for the first fix it moves to: a recorder is often switched on at a standstill.
    for (const ScenarioStretch& s : scenario.Stretches) {
        if (!Standing(s)) {
            state.Heading = std::fmod(s.Course + 360.0, 360.0);
            break;
        }
    }
    if (scenario.Recording.Fixes.size() >= 2)
        Place(&state, scenario, 0);
    return state;
}

void Recorded_Advance(FlightState* state, const Scenario& scenario, double seconds)
{
    state->Seconds += seconds;
    const size_t fixes = scenario.Recording.Fixes.size();
    if (fixes < 2) {
        state->Leg = 1;
        return;
    }
    // The fix flown from last is carried along, not searched for: a tick costs the same at the
    // end of a long log as at its start.
    size_t index = static_cast<size_t>(state->Leg);
    while (index + 1 < fixes && Since(scenario, index + 1) <= state->Seconds)
        ++index;
    state->Leg = static_cast<int>(index);
    Place(state, scenario, std::min(index, fixes - 2));
}

Scenario Recorded_Scenario(const IgcTrack& log, const std::string& name)
{
    Scenario s = Scenario();
    s.Name = name;
    s.SpanMetres = SCENARIO_DEFAULT_SPAN_METRES;
    s.Recording = log;
    s.RecordingGnss = std::any_of(log.Fixes.begin(), log.Fixes.end(),
                                  [](const IgcFix& f) { return f.Valid && f.GnssAltitude != 0.0; });
    const IgcFix& first = log.Fixes.front();
    s.StartLatitude = first.Latitude;
    s.StartLongitude = first.Longitude;
    s.StartAltitude = Recorded_Altitude(s, 0);
    for (size_t i = 0; i + 1 < log.Fixes.size(); ++i)
        s.Stretches.push_back(StretchFrom(s, i));
    for (size_t i = 0; i + 1 < s.Stretches.size(); ++i)
        s.Stretches[i].Bank = Bank(s, i, s.Stretches[i], s.Stretches[i + 1]);
    s.GroundMetres = s.StartAltitude;
    for (size_t i = 1; i < log.Fixes.size(); ++i)
        s.GroundMetres = std::min(s.GroundMetres, Recorded_Altitude(s, i));
    s.StartHeading = Recorded_Start(s).Heading;
    return s;
}
