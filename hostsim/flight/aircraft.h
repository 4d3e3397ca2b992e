// The aircraft as the flight models move it, in the units the host reports, and where each
// model is along its flight (its cursor).
#ifndef TAILWISP_HOSTSIM_AIRCRAFT_H
#define TAILWISP_HOSTSIM_AIRCRAFT_H

#include <cstddef>

// A scripted flight's place: the leg being flown and when it began.
struct LegCursor {
    size_t Leg;            // index of the leg being flown; the legs' count once the flight is over
    double StartSeconds;   // when that leg began: the legs before it, in seconds
};

// A recorded flight's place: the fix flown from last (the last fix's once over).
struct FixCursor {
    size_t Fix;
};

struct FlightState {
    double Seconds;       // since the start of the flight
    double Latitude;      // degrees, north positive
    double Longitude;     // degrees, east positive, -180..180
    double Altitude;      // metres above sea level
    double Heading;       // degrees clockwise from north, 0..360
    double Pitch;         // degrees, nose up positive
    double Bank;          // degrees, right wing down positive (from the rate of turn)
    double SpeedKnots;    // true airspeed; over the ground for a recorded flight
    LegCursor Legs;       // moved by the scripted model only
    FixCursor Fixes;      // moved by the recorded model only
};

// The bank of a coordinated turn at `metresPerSecond` and `turnDegrees` a second (positive to
// the right), degrees, right wing down positive.
double Aircraft_Bank(double metresPerSecond, double turnDegrees);

#endif
