// The host's variables: the aircraft's state in the units the host reports it in, served
// through LookupVariable by token number.
#ifndef TAILWISP_HOSTSIM_HOSTVARS_H
#define TAILWISP_HOSTSIM_HOSTVARS_H

#include <cstdint>

#include "hostsim/flight.h"

// The six tokens the host serves.
static const uint32_t TOKEN_LATITUDE = 0x47;   // degrees x 111130
static const uint32_t TOKEN_LONGITUDE = 0x48;  // turns x 2^48, east positive
static const uint32_t TOKEN_ALTITUDE = 0x49;   // metres
static const uint32_t TOKEN_HEADING = 0x56;    // degrees clockwise from north
static const uint32_t TOKEN_PITCH = 0x4D;      // degrees, nose up negative
static const uint32_t TOKEN_SPEED = 0x3D;      // knots

// The value of the variable that `token` names for the aircraft in `state`. False, and
// *value 0, for a token the host does not serve.
bool HostVars_Value(const FlightState& state, uint32_t token, double* value);

#endif
