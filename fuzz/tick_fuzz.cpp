// Fuzzes the tick and the placement: arbitrary settings, an arbitrary starting state and a
// script of ticks with arbitrary host values, clock steps and draws, setting changes and
// toggles in between. Checks what every tick must keep, whatever it was fed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "flyby/flyby.h"
#include "flyby/state.h"
#include "fuzz/fuzz_support.h"
#include "module/host_interface.h"
#include "tests/fixture/fixture.h"

// The host's variables in the order every active tick looks them up.
static const uint32_t TOKENS[] = {0x47, 0x48, 0x49, 0x56, 0x4D, 0x3D};
static const int TOKEN_COUNT = 6;
static const int MAX_STEPS = 256;  // keeps one input's run short
static const int64_t LATITUDE_UNITS = 10001700;  // the latitude field's units per quarter circle
static const int RANDOM_MASK = 0x7FFF;  // rand's range, 0..32767

// Bytes of the viewpoint area that no store may touch.
static const int UNTOUCHED[] = {16, 17, 18, 19, 22, 23};

enum Step { TICK_NEW_VALUES, TICK, CHANGE_SETTING, TOGGLE_ACTIVE, STEP_KINDS };

// The six settings in their registry order.
static int32_t* const SETTINGS[] = {&Settings.FlyByActive, &Settings.FlyByDuration, &Settings.FlyByRelAltitude,
                                    &Settings.FlyByMinDistance, &Settings.FlyByCameraPlacement, &Settings.FlyByTravelling};
static const int SETTING_COUNT = 6;

static void ReadStart(FuzzInput* in)
{
    for (int32_t* setting : SETTINGS)
        *setting = Fuzz_Value<int32_t>(in);
    FlyBy.LastTickTime = Fuzz_Value<uint32_t>(in);
    FlyBy.TickSeconds = Fuzz_Value<float>(in);
    FlyBy.PassCountdown = Fuzz_Value<float>(in);
    FlyBy.PassSide = Fuzz_Value<int32_t>(in);
    FlyBy.LeadDistance = Fuzz_Value<double>(in);
    FlyBy.PassAnchor.Latitude = Fuzz_Value<double>(in);
    FlyBy.PassAnchor.Longitude = Fuzz_Value<double>(in);
    FlyBy.PassAnchor.Altitude = Fuzz_Value<double>(in);
    FlyBy.PassHeading = Fuzz_Value<double>(in);
    Script.Clock = Fuzz_Value<uint32_t>(in);

    const uint8_t host = Fuzz_Value<uint8_t>(in);
    if (host & 1)
        Fixture_RemovePanelServices();
    if (host & 2)
        Fixture_RemoveLookupVariable();
    Script.Writable = (host & 4) == 0;
}

static void ChangeSetting(FuzzInput* in)
{
    const uint8_t which = Fuzz_Value<uint8_t>(in);
    *SETTINGS[which % SETTING_COUNT] = Fuzz_Value<int32_t>(in);
}

static void TickChecked(bool servicesDelivered)
{
    uint8_t before[HOSTSIDE_VIEWPOINT_BYTES];
    std::memcpy(before, FixtureFields, sizeof before);
    const size_t lookups = Script.Lookups.size();
    const int draws = Script.DrawsTaken;
    const float countdown = FlyBy.PassCountdown;
    const int32_t side = FlyBy.PassSide;
    const bool active = Settings.FlyByActive != 0;
    const int32_t placement = Settings.FlyByCameraPlacement;

    FlyBy_Tick();

    FUZZ_REQUIRE(FlyBy.LastTickTime == Script.Clock);
    FUZZ_REQUIRE(FlyBy.TickSeconds >= 0.0f && FlyBy.TickSeconds <= 1.0f);
    for (int at : UNTOUCHED)
        FUZZ_REQUIRE(FixtureFields[at] == HOSTSIDE_FILL_BYTE);
    // A latitude written is never past a pole: +-10001700 units.
    if (!Fixture_FieldsUntouched()) {
        const int64_t latitude = Fixture_Viewpoint().LatitudeInteger;
        FUZZ_REQUIRE(latitude <= LATITUDE_UNITS);
        FUZZ_REQUIRE(latitude >= -LATITUDE_UNITS);
    }
    if (!Script.Writable)
        FUZZ_REQUIRE(Fixture_FieldsUntouched());

    if (!active || !servicesDelivered) {
        FUZZ_REQUIRE(Script.Lookups.size() == lookups);
        FUZZ_REQUIRE(Script.DrawsTaken == draws);
        FUZZ_REQUIRE(std::memcmp(&countdown, &FlyBy.PassCountdown, sizeof countdown) == 0);
        FUZZ_REQUIRE(std::memcmp(before, FixtureFields, sizeof before) == 0);
        return;
    }
    FUZZ_REQUIRE(Script.Lookups.size() == lookups + TOKEN_COUNT);
    for (int i = 0; i < TOKEN_COUNT; ++i)
        FUZZ_REQUIRE(Script.Lookups[lookups + static_cast<size_t>(i)] == TOKENS[i]);
    FUZZ_REQUIRE(Script.DrawsTaken - draws <= (placement == 2 ? 1 : 0));
    FUZZ_REQUIRE(FlyBy.PassSide == side || FlyBy.PassSide == 1 || FlyBy.PassSide == -1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in = {data, size};
    Fixture_Reset();
    ReadStart(&in);
    const bool servicesDelivered = ImportTable.PanelServices.Address != nullptr &&
                                   HostInterface_LookupVariableFunction() != nullptr;

    for (int step = 0; step < MAX_STEPS && in.Size > 0; ++step) {
        switch (Fuzz_Value<uint8_t>(&in) % STEP_KINDS) {
        case TICK_NEW_VALUES:
            for (uint32_t token : TOKENS)
                Script.Values[token] = Fuzz_Value<double>(&in);
            [[fallthrough]];
        case TICK:
            Script.Clock += Fuzz_Value<uint32_t>(&in);
            Script.Draws.push_back(static_cast<int>(Fuzz_Value<uint32_t>(&in)) & RANDOM_MASK);
            TickChecked(servicesDelivered);
            break;
        case CHANGE_SETTING:
            ChangeSetting(&in);
            break;
        case TOGGLE_ACTIVE:
            Settings.FlyByActive = Settings.FlyByActive == 0 ? 1 : 0;
            break;
        }
    }
    return 0;
}
