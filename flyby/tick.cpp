// The fly-by tick: time, the aircraft's sample, the pass countdown and the start of passes.
#include <cstdint>

#include "flyby/flyby.h"
#include "flyby/fpu.h"
#include "flyby/placement.h"
#include "flyby/platform.h"
#include "flyby/state.h"
#include "geo/units.h"
#include "geo/double.h"
#include "module/host_interface.h"

// The host's variables, looked up in this order on every active tick. ORDER: the indices
// below name the same entries.
enum { LATITUDE, LONGITUDE, ALTITUDE, HEADING, PITCH, SPEED, VARIABLE_COUNT };
static HostVariable Variables[VARIABLE_COUNT] = {
    {0x47, {}, 0.0, {}},  // latitude, 111130 units per degree
    {0x48, {}, 0.0, {}},  // longitude, 2^48 units per turn
    {0x49, {}, 0.0, {}},  // altitude, metres
    {0x56, {}, 0.0, {}},  // heading, degrees
    {0x4D, {}, 0.0, {}},  // pitch, degrees
    {0x3D, {}, 0.0, {}},  // speed
};

static const double LATITUDE_UNITS_PER_DEGREE = 111130.0;
static const double LONGITUDE_UNITS_PER_TURN_ROOT = 16777216.0;  // 2^24; a turn is 2^24 * 2^24 units
static const double DEGREES_PER_TURN = 360.0;
static const double MILLISECONDS_PER_SECOND = 1000.0;
static const float MAX_TICK_SECONDS = 1.0f;  // a longer pause counts as one second

// Draws of 0..16384 put the viewpoint left, 16385..32767 right.
static const int RANDOM_LEFT_MAX = 16384;

// Asks the host for all six variables. False when the host has not delivered its panel
// services: calling through a null table would take the host down.
static bool LookUpVariables(void)
{
    for (HostVariable& variable : Variables) {
        const LookupVariableFunction lookup = HostInterface_LookupVariableFunction();
        if (lookup == nullptr)
            return false;
        lookup(&variable);
    }
    return true;
}

// The sample from the six values, each step a double.
static void ConvertSample(void)
{
    Aircraft.Position.Latitude =
        AsDouble(AsDouble(Variables[LATITUDE].Value / LATITUDE_UNITS_PER_DEGREE) * RADIANS_PER_DEGREE);
    double longitude = AsDouble(Variables[LONGITUDE].Value / LONGITUDE_UNITS_PER_TURN_ROOT);
    longitude = AsDouble(longitude / LONGITUDE_UNITS_PER_TURN_ROOT);
    longitude = AsDouble(longitude * DEGREES_PER_TURN);
    Aircraft.Position.Longitude = AsDouble(longitude * RADIANS_PER_DEGREE);
    Aircraft.Position.Altitude = AsDouble(Variables[ALTITUDE].Value * FEET_PER_METRE);
    Aircraft.Heading = Variables[HEADING].Value;
    Aircraft.Pitch = Variables[PITCH].Value;
    Aircraft.Speed = Variables[SPEED].Value;
}

static void ChooseSide(void)
{
    switch (Settings.FlyByCameraPlacement) {
    case FLYBY_PLACEMENT_RIGHT:
        FlyBy.PassSide = +1;
        break;
    case FLYBY_PLACEMENT_LEFT:
        FlyBy.PassSide = -1;
        break;
    case FLYBY_PLACEMENT_RANDOM:
        FlyBy.PassSide = Platform_Random() <= RANDOM_LEFT_MAX ? -1 : +1;
        break;
    default:  // any other value keeps the previous pass's side
        break;
    }
}

static void StartPass(void)
{
    // The part of the last tick that went below zero is dropped, not carried over.
    FlyBy.PassCountdown = static_cast<float>(Settings.FlyByDuration);
    ChooseSide();
    // Speed * duration / 3.6 metres, in the host's own order of operations, each step a
    // double: a speed so high that a step overflows gives an infinite distance, and no viewpoint.
    double lead = AsDouble(Aircraft.Speed * 2);
    lead = AsDouble(lead * 1000);
    lead = AsDouble(lead / 3600);
    lead = AsDouble(lead * Settings.FlyByDuration);
    FlyBy.LeadDistance = AsDouble(lead * 0.5);
    if (Settings.FlyByMinDistance > FlyBy.LeadDistance)
        FlyBy.LeadDistance = Settings.FlyByMinDistance;
    FlyBy_StartPass();
}

// Seconds since the previous tick, from the clock's modular difference of exact counts: right
// across the clock's wrap.
static void KeepTime(uint32_t now)
{
    const double elapsed = AsDouble(static_cast<double>(now - FlyBy.LastTickTime) / MILLISECONDS_PER_SECOND);
    FlyBy.TickSeconds = static_cast<float>(elapsed);
    FlyBy.LastTickTime = now;
    if (FlyBy.TickSeconds > MAX_TICK_SECONDS)
        FlyBy.TickSeconds = MAX_TICK_SECONDS;
}

static void CountDown(void)
{
    FlyBy.PassCountdown = FlyBy.PassCountdown - FlyBy.TickSeconds;
    if (FlyBy.PassCountdown < 0.0f)
        StartPass();
    if (Settings.FlyByTravelling != 0)
        FlyBy_UpdateTravelling();
}

// The clock and the host's lookups are the system's and the host's code: they run in the
// caller's x87 environment. The module's own arithmetic runs after them, all of it in its own
// environment (flyby/fpu.h), saved once per tick after the lookups, so that the flags those
// raised are the host's to keep; the caller's environment is back on return. Time is kept
// after the lookups too, from the clock read before them: nothing between depends on it.
// Two system calls are the exception and run in the module's environment: `rand` (the side of
// a random pass) and `VirtualQuery` (the check before the viewpoint is written), called from
// inside the pass's arithmetic. Both are integer code that neither computes on the x87 unit nor
// changes its state, so handing them the caller's environment would cost two switches a pass
// and change nothing.
void FlyBy_Tick(void)
{
    const uint32_t now = Platform_Milliseconds();
    const bool sampled = Settings.FlyByActive != 0 && LookUpVariables();

    FpuEnvironment callers;
    Fpu_Enter(&callers);
    KeepTime(now);
    if (sampled) {
        ConvertSample();
        CountDown();
    }
    Fpu_Leave(&callers);
}
