// Scenarios: small text files that say where the aircraft starts, what lies around it, how it
// flies (a list of legs) and which module settings the host writes before loading the module.
#ifndef TAILWISP_HOSTSIM_SCENARIO_H
#define TAILWISP_HOSTSIM_SCENARIO_H

#include <string>
#include <vector>

#include "hostsim/flight/scenery.h"
#include "hostsim/host/host_side.h"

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
    std::string Name;  // one of the module's six value names
    long Value;
};

struct Scenario : Scenery {
    std::string Name;          // for the output files; the file's name without folder and extension
    std::vector<ScenarioLeg> Legs;
    std::vector<ScenarioSetting> Settings;
};

// Parses a scenario's text, in time proportional to its length. On failure returns false and
// sets *error to "<source>:<line>: <what is wrong>" ("<source>: the file is empty" for no
// text, "<source>: UTF-16 (...) text; ..." for an encoding it does not read); *scenario is
// then unspecified. A leading UTF-8 byte order mark is skipped; lines end in LF or CR LF.
bool Scenario_Parse(const std::string& text, const std::string& source, Scenario* scenario, std::string* error);

// The module's six settings, as named in the registry, and their defaults. ORDER: the
// module's own table of the same six.
struct SettingName {
    const char* Name;
    long Default;
};
static const SettingName SCENARIO_SETTING_NAMES[HOSTSIDE_SETTING_COUNT] = {
    {HOSTSIDE_SETTING_ACTIVE, 1}, {HOSTSIDE_SETTING_DURATION, 10}, {HOSTSIDE_SETTING_REL_ALTITUDE, 0},
    {HOSTSIDE_SETTING_MIN_DISTANCE, 50}, {HOSTSIDE_SETTING_CAMERA_PLACEMENT, 0}, {HOSTSIDE_SETTING_TRAVELLING, 0},
};

// Reads "NAME VALUE" words of a setting (a scenario's line, or --set NAME=VALUE): NAME one of
// the six, VALUE a 32-bit decimal integer. False, with *error saying what is wrong, otherwise.
bool Scenario_ParseSetting(const std::string& name, const std::string& value, ScenarioSetting* setting,
                           std::string* error);

// The value a scenario (or, failing that, the module's default) gives the named setting.
long Scenario_Setting(const Scenario& scenario, const char* name);

// What the module is given: all six settings, in the order of SCENARIO_SETTING_NAMES, each
// the last of `overrides` that names it, else the scenario's, else the module's default. The
// host writes every one of them before it loads the module, so that nothing left in the
// registry by an earlier run decides this one.
std::vector<ScenarioSetting> Scenario_GivenSettings(const Scenario& scenario,
                                                    const std::vector<ScenarioSetting>& overrides);

#endif
