// The module's six settings as the stand-in host handles them, from the host side's table
// (hostsim/host/host_side.h): a setting named on the command line or in a scenario checked,
// what the module is given, and a value as it reads.
#ifndef TAILWISP_HOSTSIM_SETTINGS_H
#define TAILWISP_HOSTSIM_SETTINGS_H

#include <string>
#include <vector>

#include "hostsim/flight/scenario.h"
#include "hostsim/host/host_side.h"

// The setting of that name, null for none of the six.
const HostSideSetting* Settings_Find(const std::string& name);

// The six names for a message: "FlyByActive, FlyByDuration, ... or FlyByTravelling".
std::string Settings_Names(void);

// Reads "NAME VALUE" words of a setting (--set NAME=VALUE): NAME one of the six, VALUE a
// 32-bit decimal integer. False, with *error saying what is wrong, otherwise.
bool Settings_Parse(const std::string& name, const std::string& value, ScenarioSetting* setting, std::string* error);

// False, with *error "<source>:<line>: unknown setting ..." (`source` the file's name as
// messages show it), for a scenario's setting line that names none of the six.
bool Settings_Check(const Scenario& scenario, const std::string& source, std::string* error);

// The value a scenario (or, failing that, the module's default) gives the named setting.
long Settings_Of(const Scenario& scenario, const char* name);

// What the module is given: all six settings, in the table's order, each the last of
// `overrides` that names it, else the scenario's, else the module's default. The host writes
// every one of them before it loads the module, so that nothing left in the registry by an
// earlier run decides this one.
std::vector<ScenarioSetting> Settings_Given(const Scenario& scenario, const std::vector<ScenarioSetting>& overrides);

// A value as it reads, with its unit or meaning: "1 (on)", "10 s", "50 ft (+15.2 m)", "2 (random)".
std::string Settings_Shown(const HostSideSetting& setting, long value);

#endif
