// The aircraft as the flight models move it.
#include "hostsim/flight/aircraft.h"

#include <cmath>

#include "hostsim/flight/earth.h"

static const double GRAVITY = 9.80665;  // metres per second squared, for the bank of a turn

double Aircraft_Bank(double metresPerSecond, double turnDegrees)
{
    // A coordinated turn: tan(bank) = speed * rate of turn / g.
    return std::atan(metresPerSecond * turnDegrees * HOSTSIM_RADIANS_PER_DEGREE / GRAVITY) / HOSTSIM_RADIANS_PER_DEGREE;
}
