// The module's six settings as the stand-in host handles them.
#include "hostsim/host/settings.h"

#include <cstdio>
#include <cstring>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/words.h"

const HostSideSetting* Settings_Find(const std::string& name)
{
    for (const HostSideSetting& setting : HOSTSIDE_SETTINGS)
        if (name == setting.Name)
            return &setting;
    return nullptr;
}

std::string Settings_Names(void)
{
    std::string names;
    for (int i = 0; i < HOSTSIDE_SETTING_COUNT; ++i)
        names += std::string(i == 0 ? "" : i + 1 == HOSTSIDE_SETTING_COUNT ? " or " : ", ") + HOSTSIDE_SETTINGS[i].Name;
    return names;
}

static std::string Unknown(const std::string& name)
{
    return "unknown setting \"" + Words_Shown(name) + "\" (" + Settings_Names() + ")";
}

bool Settings_Parse(const std::string& name, const std::string& value, ScenarioSetting* setting, std::string* error)
{
    if (Settings_Find(name) == nullptr) {
        *error = Unknown(name);
        return false;
    }
    setting->Name = name;
    setting->Line = 0;
    if (!Words_ParseInteger(value, &setting->Value)) {
        *error = "value \"" + Words_Shown(value) + "\" of " + name + " is not a 32-bit integer";
        return false;
    }
    return true;
}

bool Settings_Check(const Scenario& scenario, const std::string& source, std::string* error)
{
    for (const ScenarioSetting& setting : scenario.Settings)
        if (Settings_Find(setting.Name) == nullptr) {
            *error = source + ":" + std::to_string(setting.Line) + ": " + Unknown(setting.Name);
            return false;
        }
    return true;
}

long Settings_Of(const Scenario& scenario, const char* name)
{
    const HostSideSetting* known = Settings_Find(name);
    long value = known != nullptr ? known->Default : 0;
    for (const ScenarioSetting& setting : scenario.Settings)  // the last line for a name wins
        if (setting.Name == name)
            value = setting.Value;
    return value;
}

std::vector<ScenarioSetting> Settings_Given(const Scenario& scenario, const std::vector<ScenarioSetting>& overrides)
{
    std::vector<ScenarioSetting> given;
    for (const HostSideSetting& s : HOSTSIDE_SETTINGS) {
        ScenarioSetting setting = {s.Name, Settings_Of(scenario, s.Name), 0};
        for (const ScenarioSetting& set : overrides)  // the last for a name wins
            if (set.Name == s.Name)
                setting.Value = set.Value;
        given.push_back(setting);
    }
    return given;
}

std::string Settings_Shown(const HostSideSetting& setting, long value)
{
    char text[64];
    switch (setting.Kind) {
    case HOSTSIDE_SWITCH:
        std::snprintf(text, sizeof text, "%ld (%s)", value, value != 0 ? "on" : "off");
        break;
    case HOSTSIDE_FEET:
        std::snprintf(text, sizeof text, "%ld %s (%+.1f m)", value, setting.Unit, static_cast<double>(value) * METRES_PER_FOOT);
        break;
    case HOSTSIDE_PLACEMENT:
        std::snprintf(text, sizeof text, "%ld (%s)", value,
                      value == HOSTSIDE_PLACEMENT_RIGHT    ? "right"
                      : value == HOSTSIDE_PLACEMENT_LEFT   ? "left"
                      : value == HOSTSIDE_PLACEMENT_RANDOM ? "random"
                                                           : "not 0, 1 or 2: on the track");
        break;
    default:
        std::snprintf(text, sizeof text, "%ld %s", value, setting.Unit);
        break;
    }
    return text;
}
