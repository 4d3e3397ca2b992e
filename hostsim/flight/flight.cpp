// The flight model: constant speed, rate of turn and vertical speed per leg, along great
// circles of the host's sphere.
#include "hostsim/flight/flight.h"

#include <cmath>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/recorded.h"

static const double GRAVITY = 9.80665;  // metres per second squared, for the bank of a turn

double Flight_Bank(double metresPerSecond, double turnDegrees)
{
    // A coordinated turn: tan(bank) = speed * rate of turn / g.
    return std::atan(metresPerSecond * turnDegrees * HOSTSIM_RADIANS_PER_DEGREE / GRAVITY) / HOSTSIM_RADIANS_PER_DEGREE;
}

static void EnterLeg(FlightState* state, const ScenarioLeg& leg)
{
    state->SpeedKnots = leg.SpeedKnots;
    state->Pitch = leg.PitchDegrees;
    state->Bank = Flight_Bank(leg.SpeedKnots * METRES_PER_SECOND_PER_KNOT, leg.TurnDegrees);
}

FlightState Flight_Start(const Scenario& scenario)
{
    if (Scenario_Recorded(scenario))
        return Recorded_Start(scenario);
    FlightState state = {};
    state.Latitude = scenario.StartLatitude;
    state.Longitude = Earth_WrapLongitude(scenario.StartLongitude);
    state.Altitude = scenario.StartAltitude;
    state.Heading = std::fmod(scenario.StartHeading + 360.0, 360.0);
    if (!scenario.Legs.empty())
        EnterLeg(&state, scenario.Legs[0]);
    return state;
}

// Flies `seconds` on one leg without crossing its end: along the great circle of the heading
// half-way through the step's turn, the other half of the turn added at its end, which keeps a
// circle closed over many steps. The great circle brings its own change of heading, the
// meridians' convergence, and its turn of 180 degrees over a pole.
static void Fly(FlightState* state, const ScenarioLeg& leg, double seconds)
{
    const double metresPerSecond = leg.SpeedKnots * METRES_PER_SECOND_PER_KNOT;
    const double halfTurn = leg.TurnDegrees * seconds * 0.5;
    const double horizontal = std::sqrt(std::fmax(0.0, metresPerSecond * metresPerSecond - leg.ClimbMetres * leg.ClimbMetres));
    const EarthPosition to = Earth_Travel(state->Latitude, state->Longitude, state->Heading + halfTurn, horizontal * seconds);
    state->Latitude = to.Latitude;
    state->Longitude = to.Longitude;
    state->Altitude += leg.ClimbMetres * seconds;
    state->Heading = std::fmod(std::fmod(to.Heading + halfTurn, 360.0) + 360.0, 360.0);
    state->Seconds += seconds;
}

void Flight_Advance(FlightState* state, const Scenario& scenario, double seconds)
{
    if (Scenario_Recorded(scenario)) {
        Recorded_Advance(state, scenario, seconds);
        return;
    }
    const int legs = static_cast<int>(scenario.Legs.size());
    if (legs == 0)
        return;
    while (seconds > 0.0) {
        const int current = state->Leg < legs ? state->Leg : legs - 1;
        const ScenarioLeg& leg = scenario.Legs[static_cast<size_t>(current)];
        double step = seconds;
        if (state->Leg < legs) {
            // The leg's start is carried along, not summed again: a step costs the same on
            // the millionth leg as on the first.
            const double left = state->LegStartSeconds + leg.Seconds - state->Seconds;
            if (left <= step) {
                step = left > 0.0 ? left : 0.0;
                Fly(state, leg, step);
                state->LegStartSeconds += leg.Seconds;
                ++state->Leg;
                if (state->Leg < legs)
                    EnterLeg(state, scenario.Legs[static_cast<size_t>(state->Leg)]);
                seconds -= step;
                continue;
            }
        }
        Fly(state, leg, step);
        seconds = 0.0;
    }
}

bool Flight_Finished(const FlightState& state, const Scenario& scenario)
{
    if (Scenario_Recorded(scenario))
        return static_cast<size_t>(state.Leg) + 1 >= scenario.Recording.Fixes.size();
    return state.Leg >= static_cast<int>(scenario.Legs.size());
}
