// The six settings' load at attach and save at detach, as decimal texts under one key.
#include "settings/settings.h"

#include <cstdio>

#include "flyby/state.h"
#include "settings/conversion.h"
#include "settings/registry.h"

// A subkey of the simulator's own key on the local machine.
static const char KEY_PATH[] = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0\\Tailwisp";

// The registry values and the settings they hold, named alike. ORDER: the load and the
// save walk them in this order.
static const struct {
    const char* Name;
    int32_t FlyBySettings::*Setting;
} VALUES[] = {
    {"FlyByActive", &FlyBySettings::FlyByActive},
    {"FlyByDuration", &FlyBySettings::FlyByDuration},
    {"FlyByRelAltitude", &FlyBySettings::FlyByRelAltitude},
    {"FlyByMinDistance", &FlyBySettings::FlyByMinDistance},
    {"FlyByCameraPlacement", &FlyBySettings::FlyByCameraPlacement},
    {"FlyByTravelling", &FlyBySettings::FlyByTravelling},
};

static void Address(RegistryRequest* request, const char* valueName)
{
    std::snprintf(request->KeyPath, sizeof request->KeyPath, "%s", KEY_PATH);
    std::snprintf(request->ValueName, sizeof request->ValueName, "%s", valueName);
}

void Settings_Load(void)
{
    Settings = FLYBY_DEFAULT_SETTINGS;
    RegistryRequest request;
    request.RootKey = HKEY_LOCAL_MACHINE;
    for (const auto& value : VALUES) {
        Address(&request, value.Name);
        // No range test: whatever the text converts to becomes the setting; a failed read
        // keeps the default.
        if (Registry_ReadString(&request) == 1)
            Settings.*value.Setting = Conversion_TextToNumber(request.ValueText);
    }
}

void Settings_Save(void)
{
    RegistryRequest request;
    request.RootKey = HKEY_LOCAL_MACHINE;
    for (const auto& value : VALUES) {
        Address(&request, value.Name);
        Conversion_NumberToText(Settings.*value.Setting, request.ValueText, sizeof request.ValueText);
        // Nobody to tell at unload: a failed write leaves that value as it was and the
        // others are still written.
        Registry_WriteString(&request);
    }
}
