// Scripted flights: an aircraft flown along a scenario's legs.
#ifndef TAILWISP_HOSTSIM_SCRIPTED_H
#define TAILWISP_HOSTSIM_SCRIPTED_H

#include "hostsim/flight/aircraft.h"
#include "hostsim/flight/scenario.h"

// The aircraft at the start of the scenario, on its first leg.
FlightState Scripted_Start(const Scenario& scenario);

// Moves the aircraft on by `seconds` (small steps: the host's tick) along its legs. A step
// that crosses the end of a leg is flown partly on each. Past the last leg the aircraft
// keeps its last speed, turn and climb.
void Scripted_Advance(FlightState* state, const Scenario& scenario, double seconds);

// Whether every leg has been flown.
bool Scripted_Finished(const FlightState& state, const Scenario& scenario);

// Total flying time of all legs, seconds.
double Scripted_Seconds(const Scenario& scenario);

// The leg being flown (the last once all are), null for a scenario of none.
const ScenarioLeg* Scripted_Leg(const FlightState& state, const Scenario& scenario);

#endif
