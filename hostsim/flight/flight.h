// The flight flown: one face over the two models, a scenario's scripted legs
// (hostsim/flight/scripted.h) and a recorded flight's fixes (hostsim/flight/recorded.h), each
// with its own cursor in the aircraft's state.
#ifndef TAILWISP_HOSTSIM_FLIGHT_H
#define TAILWISP_HOSTSIM_FLIGHT_H

#include <string>

#include "hostsim/flight/aircraft.h"
#include "hostsim/flight/igc.h"
#include "hostsim/flight/recorded.h"
#include "hostsim/flight/scenario.h"
#include "hostsim/flight/scenery.h"
#include "hostsim/flight/scripted.h"

enum FlightKind { FLIGHT_SCRIPTED, FLIGHT_RECORDED };

// Where it starts and what lies around it (the Scenery), its name, and its model.
struct Flight : Scenery {
    std::string Name;            // for the output files; the file's name without folder and extension
    FlightKind Kind = FLIGHT_SCRIPTED;
    Scenario Script;             // scripted: the scenario; recorded: no legs and no settings
    RecordedFlight Recording;    // recorded: the log's fixes
};

// A scripted flight of `scenario`.
Flight Flight_OfScenario(const Scenario& scenario);

// A recorded flight of a parsed log, named `name`.
Flight Flight_OfLog(const IgcTrack& log, const std::string& name);

// Reads and parses the file at path (UTF-8): a recorded flight when its name ends in ".igc"
// (in any case; it needs two fixes at different times), else a scenario. The flight's name is
// the file's base name. A missing file, a folder and an empty file are each reported as such.
bool Flight_Load(const std::string& path, Flight* flight, std::string* error);

// The aircraft at the start of the flight.
FlightState Flight_Start(const Flight& flight);

// Moves the aircraft on by `seconds` (small steps: the host's tick), as its model flies.
void Flight_Advance(FlightState* state, const Flight& flight, double seconds);

// Whether every leg has been flown, or the last fix reached.
bool Flight_Finished(const FlightState& state, const Flight& flight);

// Total flying time of all legs, or from a recording's first fix to its last, seconds.
double Flight_Seconds(const Flight& flight);

#endif
