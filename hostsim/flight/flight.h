// The flight model: an aircraft flown along a scenario's legs or a recorded flight's fixes
// (hostsim/flight/recorded.h), and its state in the units the host reports.
#ifndef TAILWISP_HOSTSIM_FLIGHT_H
#define TAILWISP_HOSTSIM_FLIGHT_H

#include "hostsim/flight/scenario.h"

struct FlightState {
    double Seconds;       // since the start of the flight
    double Latitude;      // degrees, north positive
    double Longitude;     // degrees, east positive, -180..180
    double Altitude;      // metres above sea level
    double Heading;       // degrees clockwise from north, 0..360
    double Pitch;         // degrees, nose up positive
    double Bank;          // degrees, right wing down positive (from the rate of turn)
    double SpeedKnots;    // true airspeed; over the ground for a recorded flight
    int Leg;              // index of the leg being flown; Legs.size() once the flight is over.
                          // Recorded: the fix flown from last, the last fix's once over
    double LegStartSeconds = 0.0;  // when the leg being flown began: the legs before it, in seconds
};

// The bank of a coordinated turn at `metresPerSecond` and `turnDegrees` a second (positive to
// the right), degrees, right wing down positive.
double Flight_Bank(double metresPerSecond, double turnDegrees);

// The aircraft at the start of the scenario, on its first leg.
FlightState Flight_Start(const Scenario& scenario);

// Moves the aircraft on by `seconds` (small steps: the host's tick) along its legs. A step
// that crosses the end of a leg is flown partly on each. Past the last leg the aircraft
// keeps its last speed, turn and climb.
void Flight_Advance(FlightState* state, const Scenario& scenario, double seconds);

// Whether every leg has been flown, or the last fix reached.
bool Flight_Finished(const FlightState& state, const Scenario& scenario);

#endif
