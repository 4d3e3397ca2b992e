// Fuzzes the stand-in simulator's scenario reader with arbitrary text: every input is either
// a scenario whose numbers are all in their stated ranges or a refusal that names the source
// and the line; never a crash, a read past the text or a hang. Time is linear in the text's
// length, so libFuzzer's timeout catches a quadratic path too.
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "hostsim/flight/scenario.h"
#include "hostsim/flight/scripted.h"
#include "hostsim/host/settings.h"

static const char SOURCE[] = "fuzzed.txt";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Scenario scenario;
    std::string error;
    if (!Scenario_Parse(text, SOURCE, &scenario, &error)) {
        FUZZ_REQUIRE(error.compare(0, sizeof SOURCE - 1, SOURCE) == 0);
        FUZZ_REQUIRE(error.size() > sizeof SOURCE);
        return 0;
    }
    FUZZ_REQUIRE(!scenario.Legs.empty());
    FUZZ_REQUIRE(std::isfinite(scenario.StartLatitude) && std::fabs(scenario.StartLatitude) <= 90.0);
    FUZZ_REQUIRE(std::isfinite(scenario.StartLongitude) && std::fabs(scenario.StartLongitude) <= 180.0);
    FUZZ_REQUIRE(std::isfinite(scenario.StartAltitude) && std::isfinite(scenario.StartHeading));
    for (const ScenarioLeg& leg : scenario.Legs) {
        FUZZ_REQUIRE(std::isfinite(leg.Seconds) && leg.Seconds > 0.0);
        FUZZ_REQUIRE(leg.SpeedKnots >= 0.0 && leg.SpeedKnots <= 1000.0);
        FUZZ_REQUIRE(std::isfinite(leg.TurnDegrees) && std::isfinite(leg.ClimbMetres) && std::isfinite(leg.PitchDegrees));
    }
    FUZZ_REQUIRE(std::isfinite(Scripted_Seconds(scenario)));
    for (const ScenarioSetting& setting : scenario.Settings)
        FUZZ_REQUIRE(setting.Value >= -2147483647L - 1 && setting.Value <= 2147483647L && setting.Line > 0);
    // The host's check of the names: all six known, or a refusal with the file and line.
    if (!Settings_Check(scenario, SOURCE, &error)) {
        FUZZ_REQUIRE(error.compare(0, sizeof SOURCE, std::string(SOURCE) + ":") == 0);
    } else {
        for (const ScenarioSetting& setting : scenario.Settings)
            FUZZ_REQUIRE(Settings_Find(setting.Name) != nullptr);
    }
    return 0;
}
