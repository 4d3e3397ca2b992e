// Side-by-side timing for the native benchmarks.
#include "bench/native_rounds.h"

#include <chrono>

static double Now(void)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds for one batch of `calls`, after the side's untimed preparation.
static double Batch(const NativeSide& side, long calls)
{
    if (side.Prepare != nullptr)
        side.Prepare(side.Context);
    const double start = Now();
    side.Run(calls, side.Context);
    return Now() - start;
}

std::vector<std::vector<double>> NativeRounds_Time(const std::vector<NativeSide>& sides, int rounds, double batchSeconds)
{
    std::vector<long> calls(sides.size(), 1);
    for (size_t i = 0; i < sides.size(); ++i)
        while (Batch(sides[i], calls[i]) < batchSeconds)
            calls[i] *= 2;
    std::vector<std::vector<double>> times(static_cast<size_t>(rounds), std::vector<double>(sides.size()));
    for (size_t round = 0; round < times.size(); ++round)
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t i = (round + k) % sides.size();
            times[round][i] = Batch(sides[i], calls[i]) / static_cast<double>(calls[i]);
        }
    return times;
}

std::vector<double> NativeRounds_Ratios(const std::vector<std::vector<double>>& times, size_t side, size_t yardstick,
                                        double scale)
{
    std::vector<double> ratios;
    for (const std::vector<double>& round : times)
        ratios.push_back(round[side] / round[yardstick] * scale);
    return ratios;
}
