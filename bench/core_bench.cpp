// Costs of the tick on its four paths and of the two geodesy operations it leans on.
#include <benchmark/benchmark.h>

#include "flyby/flyby.h"
#include "flyby/state.h"
#include "geo/geodesy.h"
#include "tests/fixture/fixture.h"

static void Prepare(void)
{
    Fixture_Reset();
    const GeoPoint airfield = {0.8, -0.02, 1500.0};
    Fixture_SetAircraft(airfield, 45.0, 2.0, 120.0);
    Script.Lookups.reserve(1 << 26);
}

// The fly-by switched off: time keeping only.
static void BM_TickOff(benchmark::State& state)
{
    Prepare();
    Settings.FlyByActive = 0;
    for (auto _ : state)
        Fixture_TickAfter(55);
}
BENCHMARK(BM_TickOff);

// Active, within a pass: six lookups and the countdown.
static void BM_TickActive(benchmark::State& state)
{
    Prepare();
    Settings.FlyByDuration = 1000000;
    Fixture_TickAfter(55);
    for (auto _ : state) {
        Fixture_TickAfter(0);
        if (Script.Lookups.size() > (1u << 25))
            Script.Lookups.clear();
    }
}
BENCHMARK(BM_TickActive);

// Active, travelling, within a pass: the lookups, the distance to the anchor and one viewpoint
// write on every tick.
static void BM_TickTravelling(benchmark::State& state)
{
    Prepare();
    Settings.FlyByDuration = 1000000;
    Settings.FlyByTravelling = 1;
    Fixture_TickAfter(55);
    for (auto _ : state) {
        Fixture_TickAfter(0);
        if (Script.Lookups.size() > (1u << 25))
            Script.Lookups.clear();
    }
}
BENCHMARK(BM_TickTravelling);

// A new pass on every tick, travelling on: placement, travelling and two viewpoint writes.
static void BM_TickNewPassTravelling(benchmark::State& state)
{
    Prepare();
    Settings.FlyByDuration = 0;
    Settings.FlyByTravelling = 1;
    for (auto _ : state) {
        Fixture_TickAfter(55);
        if (Script.Lookups.size() > (1u << 25))
            Script.Lookups.clear();
    }
}
BENCHMARK(BM_TickNewPassTravelling);

static void BM_GeoOffsetToPosition(benchmark::State& state)
{
    const GeoPoint base = {0.8, -0.02, 0.0};
    LocalOffset offset = {100.0, 0.0, 1000.0};
    GeoPoint out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(offset);
        Geo_OffsetToPosition(&base, &offset, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_GeoOffsetToPosition);

static void BM_GeoDistanceBearing(benchmark::State& state)
{
    GeoPoint from = {0.8, -0.02 - 6.283185307179586, 0.0};
    const GeoPoint to = {0.80001, -0.02, 0.0};
    double distance, bearing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(from);
        Geo_DistanceBearing(&from, &to, &distance, &bearing);
        benchmark::DoNotOptimize(distance);
        benchmark::DoNotOptimize(bearing);
    }
}
BENCHMARK(BM_GeoDistanceBearing);

BENCHMARK_MAIN();
