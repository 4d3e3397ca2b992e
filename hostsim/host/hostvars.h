// The host's variables for the aircraft the stand-in simulator flies.
#ifndef TAILWISP_HOSTSIM_HOSTVARS_H
#define TAILWISP_HOSTSIM_HOSTVARS_H

#include "hostsim/flight/aircraft.h"
#include "hostsim/host/host_side.h"

// The aircraft in `state` as the host measures it, for HostSide_VariableValue.
HostSideAircraft HostVars_Aircraft(const FlightState& state);

#endif
