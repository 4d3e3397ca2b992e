// Recorded flights as the stand-in flies them: a scenario made of an IGC log's fixes, and the
// aircraft between two fixes, on the great circle from one to the next.
#ifndef TAILWISP_HOSTSIM_RECORDED_H
#define TAILWISP_HOSTSIM_RECORDED_H

#include <string>

#include "hostsim/flight/flight.h"
#include "hostsim/flight/igc.h"
#include "hostsim/flight/scenario.h"

// Below this ground speed between two fixes the aircraft stands: the recorder's noise would
// otherwise turn it about and tip it up. It keeps its heading, with no pitch and no bank.
static const double RECORDED_STANDING_KNOTS = 1.0;

// The scenario of a parsed log, named `name`: its fixes in place of legs, starting at the
// first; the ground drawn at the lowest altitude flown; no runway; no settings of its own.
// The altitudes flown are the GNSS ones, or the pressure ones when no valid fix has a GNSS
// altitude (a recorder without one writes zeros).
Scenario Recorded_Scenario(const IgcTrack& log, const std::string& name);

// The altitude the scenario flies at the log's fix `index`, metres.
double Recorded_Altitude(const Scenario& scenario, size_t index);

// The aircraft at the first fix, heading for the second.
FlightState Recorded_Start(const Scenario& scenario);

// Moves the aircraft on by `seconds`: `Leg` is the fix it flew from last. Between fixes i and
// i + 1 it flies the great circle from one to the other at the speed that takes it there in
// their time, its altitude changing at a constant rate, heading the great circle's course
// and pitched by the flight path angle; banked for the turn to the next stretch's course.
// Past the last fix it flies on as on the last stretch.
void Recorded_Advance(FlightState* state, const Scenario& scenario, double seconds);

#endif
