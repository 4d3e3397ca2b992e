// The tick on its four paths and the two geodesy operations it leans on, natively with the
// scripted fixture host, side by side: each as a multiple of one Geo_DistanceBearing call timed
// in the same round. Prints a table; asserts nothing.
// Usage: core_bench [--quick]   (--quick: one short round, to show that it runs)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/native_rounds.h"
#include "bench/spread.h"
#include "flyby/flyby.h"
#include "flyby/state.h"
#include "geo/geodesy.h"
#include "tests/fixture/fixture.h"

struct Sizes {
    int Rounds;
    double BatchSeconds;  // of each side's batch in a round
};
static const Sizes FULL = {21, 0.02};
static const Sizes QUICK = {1, 0.002};

// ---- The tick --------------------------------------------------------------------------------

// The tick's four paths, each by the settings that take it and the ticks that lead onto it.
struct TickPath {
    int32_t Active, Duration, Travelling;
    bool Primed;             // one tick before the batch starts the pass the timed ticks stay in
    uint32_t Milliseconds;   // the clock's step before each timed tick
};
static const TickPath TICK_OFF = {0, 10, 0, false, 55};                     // switched off: time keeping only
static const TickPath TICK_ACTIVE = {1, 1000000, 0, true, 0};               // within a pass: six lookups, the countdown
static const TickPath TICK_TRAVELLING = {1, 1000000, 1, true, 0};           // and the distance to the anchor, one write
static const TickPath TICK_NEW_PASS_TRAVELLING = {1, 0, 1, false, 55};      // a new pass every tick: two writes

static const size_t LOOKUPS_KEPT = 1u << 16;  // tokens recorded before the record starts again

static void PrepareTick(const void* context)
{
    const TickPath* path = static_cast<const TickPath*>(context);
    Fixture_Reset();
    const GeoPoint airfield = {0.8, -0.02, 1500.0};
    Fixture_SetAircraft(airfield, 45.0, 2.0, 120.0);
    Script.Lookups.reserve(LOOKUPS_KEPT + HOSTSIDE_TOKEN_COUNT);
    Settings.FlyByActive = path->Active;
    Settings.FlyByDuration = path->Duration;
    Settings.FlyByTravelling = path->Travelling;
    if (path->Primed)
        Fixture_TickAfter(55);
}

static void RunTicks(long calls, const void* context)
{
    const uint32_t step = static_cast<const TickPath*>(context)->Milliseconds;
    for (long i = 0; i < calls; ++i) {
        Fixture_TickAfter(step);
        if (Script.Lookups.size() > LOOKUPS_KEPT)
            Script.Lookups.clear();
    }
}

// ---- The geodesy -----------------------------------------------------------------------------

static void RunOffsetToPosition(long calls, const void*)
{
    const GeoPoint base = {0.8, -0.02, 0.0};
    LocalOffset offset = {100.0, 0.0, 1000.0};
    GeoPoint out;
    for (long i = 0; i < calls; ++i) {
        benchmark::DoNotOptimize(offset);
        Geo_OffsetToPosition(&base, &offset, &out);
        benchmark::DoNotOptimize(out);
    }
}

static void RunDistanceBearing(long calls, const void*)
{
    GeoPoint from = {0.8, -0.02 - 6.283185307179586, 0.0};
    const GeoPoint to = {0.80001, -0.02, 0.0};
    double distance, bearing;
    for (long i = 0; i < calls; ++i) {
        benchmark::DoNotOptimize(from);
        Geo_DistanceBearing(&from, &to, &distance, &bearing);
        benchmark::DoNotOptimize(distance);
        benchmark::DoNotOptimize(bearing);
    }
}

int main(int argc, char** argv)
{
    const Sizes sizes = argc > 1 && std::strcmp(argv[1], "--quick") == 0 ? QUICK : FULL;
    // The yardstick first: every other side is given against it.
    const std::vector<NativeSide> sides = {
        {"Geo_DistanceBearing", nullptr, RunDistanceBearing, nullptr},
        {"tick, fly-by off", PrepareTick, RunTicks, &TICK_OFF},
        {"tick, active, no new pass", PrepareTick, RunTicks, &TICK_ACTIVE},
        {"tick, active, travelling, no new pass", PrepareTick, RunTicks, &TICK_TRAVELLING},
        {"tick, new pass with travelling", PrepareTick, RunTicks, &TICK_NEW_PASS_TRAVELLING},
        {"Geo_OffsetToPosition", nullptr, RunOffsetToPosition, nullptr},
    };
    const std::vector<std::vector<double>> times = NativeRounds_Time(sides, sizes.Rounds, sizes.BatchSeconds);
    std::printf("| Natively, %d round%s side by side: median (lowest to highest round) | against one Geo_DistanceBearing |\n"
                "|---|---|\n",
                sizes.Rounds, sizes.Rounds == 1 ? "" : "s");
    for (size_t i = 1; i < sides.size(); ++i)
        std::printf("| %s | %s |\n", sides[i].Name, Spread_Text(Spread_Of(NativeRounds_Ratios(times, i, 0)), 2).c_str());
    return 0;
}
