// What a scenario costs the stand-in host by its number of legs: parsing it, walking its
// whole track (as the map's planning does, one step a second) and flying the first 10 s in
// ticks. Each should grow in proportion to the legs.
#include <benchmark/benchmark.h>

#include <string>

#include "hostsim/flight/scenario.h"
#include "hostsim/flight/scripted.h"

static const double TICK_SECONDS = 0.055;       // the host's tick
static const double PLAN_STEP_SECONDS = 1.0;    // the map's sampling of the planned track
static const double FLOWN_SECONDS = 10.0;

// A start and `legs` one-second legs: about 15 bytes a leg, 15 MB for a million.
static std::string ManyLegs(long legs)
{
    std::string text = "start 46.5 6.6 900 90\n";
    text.reserve(text.size() + static_cast<size_t>(legs) * 24);
    for (long i = 0; i < legs; ++i)
        text += i % 2 == 0 ? "leg 1 speed 90\n" : "leg 1 speed 90 turn 2 climb 1\n";
    return text;
}

static Scenario ParseOrFail(benchmark::State& state, const std::string& text)
{
    Scenario scenario;
    std::string error;
    if (!Scenario_Parse(text, "bench", &scenario, &error))
        state.SkipWithError(error.c_str());
    return scenario;
}

static void BM_ScenarioParse(benchmark::State& state)
{
    const std::string text = ManyLegs(state.range(0));
    for (auto _ : state) {
        Scenario scenario = ParseOrFail(state, text);
        benchmark::DoNotOptimize(scenario.Legs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScenarioParse)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

static void BM_ScenarioWalkTrack(benchmark::State& state)
{
    const Scenario scenario = ParseOrFail(state, ManyLegs(state.range(0)));
    for (auto _ : state) {
        FlightState flight = Scripted_Start(scenario);
        while (!Scripted_Finished(flight, scenario))
            Scripted_Advance(&flight, scenario, PLAN_STEP_SECONDS);
        benchmark::DoNotOptimize(flight.Latitude);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScenarioWalkTrack)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

// A headless run's own start: parse, walk the track for the map, fly 10 s in ticks.
static void BM_ScenarioParseAndFly10s(benchmark::State& state)
{
    const std::string text = ManyLegs(state.range(0));
    for (auto _ : state) {
        const Scenario scenario = ParseOrFail(state, text);
        FlightState plan = Scripted_Start(scenario);
        while (!Scripted_Finished(plan, scenario))
            Scripted_Advance(&plan, scenario, PLAN_STEP_SECONDS);
        FlightState flight = Scripted_Start(scenario);
        while (flight.Seconds < FLOWN_SECONDS)
            Scripted_Advance(&flight, scenario, TICK_SECONDS);
        benchmark::DoNotOptimize(plan.Latitude);
        benchmark::DoNotOptimize(flight.Latitude);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScenarioParseAndFly10s)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
