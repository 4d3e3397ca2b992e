// What a scenario costs the stand-in host by its number of legs: parsing it, walking its whole
// track (as the map's planning does, one step a second) and the three with the first 10 s flown
// in ticks, all sizes side by side in every round. Each should grow in proportion to the legs.
// Prints a table of ratios; asserts nothing.
// Usage: scenario_bench [--quick]   (--quick: one short round of smaller scenarios)
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/native_rounds.h"
#include "bench/spread.h"
#include "hostsim/flight/scenario.h"
#include "hostsim/flight/scripted.h"

static const double TICK_SECONDS = 0.055;       // the host's tick
static const double PLAN_STEP_SECONDS = 1.0;    // the map's sampling of the planned track
static const double FLOWN_SECONDS = 10.0;
static const int SIZE_COUNT = 3;                // each ten times the one before

struct Sizes {
    int Rounds;
    double BatchSeconds;     // of each side's batch in a round (a large scenario's one call may take longer)
    long Legs[SIZE_COUNT];
};
static const Sizes FULL = {11, 0.02, {10000, 100000, 1000000}};
static const Sizes QUICK = {1, 0.005, {100, 1000, 10000}};

// Big-block allocator state, the same for every side whatever ran before it. Left to itself, glibc
// maps each block of 128 KiB or more afresh and unmaps it on free, and raises that threshold to the
// largest mapped block freed so far: a 10^4-leg parse mapped, faulted in (some 280 pages) and
// unmapped its legs every time until a 10^6-leg run had raised the threshold, and from then on
// reused the heap, 30-40 % faster. Timed in that order, the 10^4-leg parse alone came out dearer
// than parse, walk and fly together. With no mapped blocks and no trimming, every batch reuses
// memory the sizing has touched already: what is timed is the work, not the first touch of pages.
static const int NEVER_TRIM_BYTES = INT_MAX;  // mallopt's largest: the heap is not handed back

static void FixAllocator(void)
{
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, NEVER_TRIM_BYTES);
}

// A start and `legs` one-second legs: about 22 bytes a leg, 22 MB for a million.
static std::string ManyLegs(long legs)
{
    std::string text = "start 46.5 6.6 900 90\n";
    text.reserve(text.size() + static_cast<size_t>(legs) * 24);
    for (long i = 0; i < legs; ++i)
        text += i % 2 == 0 ? "leg 1 speed 90\n" : "leg 1 speed 90 turn 2 climb 1\n";
    return text;
}

// One size's text and its scenario parsed once, for the walk.
struct ScenarioCase {
    std::string Text;
    Scenario Parsed;
};

static Scenario Parse(const std::string& text)
{
    Scenario scenario;
    std::string error;
    if (!Scenario_Parse(text, "bench", &scenario, &error))
        std::fprintf(stderr, "scenario_bench: %s\n", error.c_str());
    return scenario;
}

static double WalkTrack(const Scenario& scenario)
{
    FlightState flight = Scripted_Start(scenario);
    while (!Scripted_Finished(flight, scenario))
        Scripted_Advance(&flight, scenario, PLAN_STEP_SECONDS);
    return flight.Latitude;
}

static void RunParse(long calls, const void* context)
{
    for (long i = 0; i < calls; ++i) {
        Scenario scenario = Parse(static_cast<const ScenarioCase*>(context)->Text);
        benchmark::DoNotOptimize(scenario.Legs.data());
    }
}

static void RunWalk(long calls, const void* context)
{
    for (long i = 0; i < calls; ++i)
        benchmark::DoNotOptimize(WalkTrack(static_cast<const ScenarioCase*>(context)->Parsed));
}

// A headless run's own start: parse, walk the track for the map, fly 10 s in ticks.
static void RunParseWalkFly(long calls, const void* context)
{
    for (long i = 0; i < calls; ++i) {
        const Scenario scenario = Parse(static_cast<const ScenarioCase*>(context)->Text);
        benchmark::DoNotOptimize(WalkTrack(scenario));
        FlightState flight = Scripted_Start(scenario);
        while (flight.Seconds < FLOWN_SECONDS)
            Scripted_Advance(&flight, scenario, TICK_SECONDS);
        benchmark::DoNotOptimize(flight.Latitude);
    }
}

// The sides, three a size in this order: parse, walk, parse with walk and 10 s flown.
enum { PARSE, WALK, WHOLE, OPERATIONS };

int main(int argc, char** argv)
{
    const Sizes sizes = argc > 1 && std::strcmp(argv[1], "--quick") == 0 ? QUICK : FULL;
    FixAllocator();
    std::vector<ScenarioCase> cases(SIZE_COUNT);
    std::vector<NativeSide> sides;
    for (int s = 0; s < SIZE_COUNT; ++s) {
        cases[s].Text = ManyLegs(sizes.Legs[s]);
        cases[s].Parsed = Parse(cases[s].Text);
        if (cases[s].Parsed.Legs.size() != static_cast<size_t>(sizes.Legs[s])) {
            std::fprintf(stderr, "scenario_bench: the %ld-leg scenario does not parse\n", sizes.Legs[s]);
            return 1;
        }
        sides.push_back({"parse", nullptr, RunParse, &cases[s]});
        sides.push_back({"walk", nullptr, RunWalk, &cases[s]});
        sides.push_back({"parse, walk, fly 10 s", nullptr, RunParseWalkFly, &cases[s]});
    }
    const std::vector<std::vector<double>> times = NativeRounds_Time(sides, sizes.Rounds, sizes.BatchSeconds);

    std::printf("| Natively, %d round%s side by side: median (lowest to highest round) | walk the track, against "
                "parse | parse, walk, fly 10 s, against parse | per leg against %ld legs: parse | walk | parse, walk, fly "
                "10 s |\n|---|---|---|---|---|---|\n",
                sizes.Rounds, sizes.Rounds == 1 ? "" : "s", sizes.Legs[0]);
    for (int s = 0; s < SIZE_COUNT; ++s) {
        const size_t at = static_cast<size_t>(s * OPERATIONS);
        std::printf("| %ld legs | %s | %s |", sizes.Legs[s], Spread_Text(Spread_Of(NativeRounds_Ratios(times, at + WALK, at + PARSE)), 2).c_str(),
                    Spread_Text(Spread_Of(NativeRounds_Ratios(times, at + WHOLE, at + PARSE)), 2).c_str());
        // Per leg: the time over the smallest size's, scaled by the legs' ratio.
        const double perLeg = static_cast<double>(sizes.Legs[0]) / static_cast<double>(sizes.Legs[s]);
        for (int operation = 0; operation < OPERATIONS; ++operation)
            std::printf(" %s |", Spread_Text(Spread_Of(NativeRounds_Ratios(times, at + static_cast<size_t>(operation),
                                                                           static_cast<size_t>(operation), perLeg)),
                                             2)
                                     .c_str());
        std::printf("\n");
    }
    return 0;
}
