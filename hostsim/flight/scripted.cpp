// Scripted flights: constant speed, rate of turn and vertical speed per leg, along great
// circles of the host's sphere.
#include "hostsim/flight/scripted.h"

#include <cmath>

#include "hostsim/flight/earth.h"

static void EnterLeg(FlightState* state, const ScenarioLeg& leg)
{
    state->SpeedKnots = leg.SpeedKnots;
    state->Pitch = leg.PitchDegrees;
    state->Bank = Aircraft_Bank(leg.SpeedKnots * METRES_PER_SECOND_PER_KNOT, leg.TurnDegrees);
}

FlightState Scripted_Start(const Scenario& scenario)
{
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

void Scripted_Advance(FlightState* state, const Scenario& scenario, double seconds)
{
    const size_t legs = scenario.Legs.size();
    if (legs == 0)
        return;
    LegCursor& at = state->Legs;
    while (seconds > 0.0) {
        const ScenarioLeg& leg = scenario.Legs[at.Leg < legs ? at.Leg : legs - 1];
        double step = seconds;
        if (at.Leg < legs) {
            // The leg's start is carried along, not summed again: a step costs the same on
            // the millionth leg as on the first.
            const double left = at.StartSeconds + leg.Seconds - state->Seconds;
            if (left <= step) {
                step = left > 0.0 ? left : 0.0;
                Fly(state, leg, step);
                at.StartSeconds += leg.Seconds;
                ++at.Leg;
                if (at.Leg < legs)
                    EnterLeg(state, scenario.Legs[at.Leg]);
                seconds -= step;
                continue;
            }
        }
        Fly(state, leg, step);
        seconds = 0.0;
    }
}

bool Scripted_Finished(const FlightState& state, const Scenario& scenario)
{
    return state.Legs.Leg >= scenario.Legs.size();
}

double Scripted_Seconds(const Scenario& scenario)
{
    double seconds = 0.0;
    for (const ScenarioLeg& leg : scenario.Legs)
        seconds += leg.Seconds;
    return seconds;
}

const ScenarioLeg* Scripted_Leg(const FlightState& state, const Scenario& scenario)
{
    if (scenario.Legs.empty())
        return nullptr;
    return &scenario.Legs[state.Legs.Leg < scenario.Legs.size() ? state.Legs.Leg : scenario.Legs.size() - 1];
}
