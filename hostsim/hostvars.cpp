// The host's variables in the host's units.
#include "hostsim/hostvars.h"

static const double LATITUDE_UNITS_PER_DEGREE = 111130.0;
static const double LONGITUDE_UNITS_PER_TURN = 281474976710656.0;  // 2^48
static const double DEGREES_PER_TURN = 360.0;

bool HostVars_Value(const FlightState& state, uint32_t token, double* value)
{
    switch (token) {
    case TOKEN_LATITUDE:
        *value = state.Latitude * LATITUDE_UNITS_PER_DEGREE;
        return true;
    case TOKEN_LONGITUDE:
        *value = state.Longitude / DEGREES_PER_TURN * LONGITUDE_UNITS_PER_TURN;
        return true;
    case TOKEN_ALTITUDE:
        *value = state.Altitude;
        return true;
    case TOKEN_HEADING:
        *value = state.Heading;
        return true;
    case TOKEN_PITCH:
        // The host counts nose-up pitch negative; the placement turns its lead point down
        // for a positive value, so a climbing aircraft gets a viewpoint above its track.
        *value = -state.Pitch;
        return true;
    case TOKEN_SPEED:
        // Knots, as the airspeed indicator shows it. The module takes speed x duration / 3.6
        // for the lead distance, which with knots is 0.54 of the distance flown in a pass:
        // the aircraft passes abeam the viewpoint just after the middle of each pass.
        *value = state.SpeedKnots;
        return true;
    default:
        *value = 0.0;
        return false;
    }
}
