// Recorded flights as the stand-in flies them: the fixes of an IGC log, and the aircraft
// between two fixes, on the great circle from one to the next.
#ifndef TAILWISP_HOSTSIM_RECORDED_H
#define TAILWISP_HOSTSIM_RECORDED_H

#include <vector>

#include "hostsim/flight/aircraft.h"
#include "hostsim/flight/igc.h"
#include "hostsim/flight/scenery.h"

// Below this ground speed between two fixes the aircraft stands: the recorder's noise would
// otherwise turn it about and tip it up. It keeps its heading, with no pitch and no bank.
static const double RECORDED_STANDING_KNOTS = 1.0;

// The great circle from a recorded fix to the next, as flown in their time.
struct RecordedStretch {
    double Metres;           // along the great circle
    double Course;           // degrees, leaving the first fix
    double Seconds;          // between the fixes, > 0: the log's times only increase
    double MetresPerSecond;  // over the ground
    double Climb;            // metres per second
    double Bank;             // degrees, for the turn into the next stretch's course
};

struct RecordedFlight {
    IgcTrack Log;
    bool Gnss = false;                       // it flies the log's GNSS altitudes, else its pressure ones
    std::vector<RecordedStretch> Stretches;  // from each fix to the next, worked out once
};

// The flight of a parsed log. The altitudes flown are the GNSS ones, or the pressure ones when
// no valid fix has a GNSS altitude (a recorder without one writes zeros).
RecordedFlight Recorded_Flight(const IgcTrack& log);

// Where it starts (the first fix, heading for the first fix it moves to) and the ground drawn,
// at the lowest altitude flown; no runway.
Scenery Recorded_Scenery(const RecordedFlight& flight);

// The altitude flown at the log's fix `index`, metres.
double Recorded_Altitude(const RecordedFlight& flight, size_t index);

// The aircraft at the first fix, heading for the second.
FlightState Recorded_Start(const RecordedFlight& flight);

// Moves the aircraft on by `seconds`, its cursor the fix it flew from last. Between fixes i
// and i + 1 it flies the great circle from one to the other at the speed that takes it there
// in their time, its altitude changing at a constant rate, heading the great circle's course
// and pitched by the flight path angle; banked for the turn to the next stretch's course.
// Past the last fix it flies on as on the last stretch.
void Recorded_Advance(FlightState* state, const RecordedFlight& flight, double seconds);

// Whether the last fix has been reached.
bool Recorded_Finished(const FlightState& state, const RecordedFlight& flight);

// From the first fix to the last, seconds.
double Recorded_Seconds(const RecordedFlight& flight);

#endif
