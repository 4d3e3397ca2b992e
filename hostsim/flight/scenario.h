// Scenarios: small text files that say where the aircraft starts, what lies around it, how it
// flies (a list of legs) and which module settings the host writes before loading the module.
#ifndef TAILWISP_HOSTSIM_SCENARIO_H
#define TAILWISP_HOSTSIM_SCENARIO_H

#include <string>
#include <vector>

#include "hostsim/flight/scenery.h"

// One scripted stretch of flight. Speed is reached at the start of the leg; turn, climb and
// pitch hold for the whole leg.
struct ScenarioLeg {
    double Seconds;        // length of the leg, > 0
    double SpeedKnots;     // true airspeed, 0..1000
    double TurnDegrees;    // rate of turn, degrees per second, positive to the right
    double ClimbMetres;    // vertical speed, metres per second, positive up
    double PitchDegrees;   // nose-up attitude; the flight path angle unless the leg gives one
    bool PitchGiven;
};

// A module setting the host writes to the registry before loading the module.
struct ScenarioSetting {
    std::string Name;  // as written; the host knows the module's six (hostsim/host/settings.h)
    long Value;
    int Line = 0;      // of the scenario's line, 0 for one from the command line
};

struct Scenario : Scenery {
    std::string Name;          // for the output files; the file's name without folder and extension
    std::string Source;        // the file's name as messages show it
    std::vector<ScenarioLeg> Legs;
    std::vector<ScenarioSetting> Settings;
};

// Parses a scenario's text, in time proportional to its length. On failure returns false and
// sets *error to "<source>:<line>: <what is wrong>" ("<source>: the file is empty" for no
// text, "<source>: UTF-16 (...) text; ..." for an encoding it does not read); *scenario is
// then unspecified. A leading UTF-8 byte order mark is skipped; lines end in LF or CR LF.
bool Scenario_Parse(const std::string& text, const std::string& source, Scenario* scenario, std::string* error);

#endif
