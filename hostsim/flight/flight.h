// The flight flown: one face over the two models, a scenario's scripted legs
// (hostsim/flight/scripted.h) and a recorded flight's fixes (hostsim/flight/recorded.h), each
// with its own cursor in the aircraft's state.
#ifndef TAILWISP_HOSTSIM_FLIGHT_H
#define TAILWISP_HOSTSIM_FLIGHT_H

#include <cstdint>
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

// The aircraft `seconds` into the flight (held to 0..Flight_Seconds), where flying there from
// the start in steps of `stepSeconds` (the host's tick) puts it. Costs a step's flying for each
// step, as flying there does.
FlightState Flight_At(const Flight& flight, double seconds, double stepSeconds);

// ---- Playback: the flight against the wall clock ------------------------------------------

// The speeds a flight is played at: flight seconds per second of wall time.
static const int FLIGHT_SLOWEST_PLAYBACK = 1;
static const int FLIGHT_FASTEST_PLAYBACK = 32;

// How much flight the wall clock has brought and the host has not flown yet, and the clock
// the module is served, which runs with the flight: at N times, N times as fast as the wall's.
struct FlightPlayback {
    int Speed = FLIGHT_SLOWEST_PLAYBACK;
    double Owed = 0.0;          // flight seconds not yet flown
    double ClockSeconds = 0.0;  // the module's clock since the start of the run
};

// The speed held to FLIGHT_SLOWEST_PLAYBACK..FLIGHT_FASTEST_PLAYBACK.
int Flight_PlaybackSpeed(int speed);

// `wallSeconds` more of wall time have passed with the flight running: Speed times as much
// flight is owed.
void Flight_PlaybackOwe(FlightPlayback* playback, double wallSeconds);

// The next step of what is owed, in as few equal steps as keep each within `stepSeconds`
// (the host's tick: the module sees each step as a tick of its own, as at 1x); the module's
// clock moves on by it. 0 when nothing is owed.
double Flight_PlaybackStep(FlightPlayback* playback, double stepSeconds);

// The module's clock held still for `seconds` of its own without the flight: the time a
// slew takes, which the module counts as it counts any tick.
void Flight_PlaybackHold(FlightPlayback* playback, double seconds);

// The module's millisecond clock, `startMilliseconds` at the start of the run; it wraps as a
// 32-bit count does.
uint32_t Flight_PlaybackClock(const FlightPlayback& playback, uint32_t startMilliseconds);

#endif
