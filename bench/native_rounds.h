// Side-by-side timing for the native benchmarks: the sides of a comparison are timed in turn in
// every round, each in a batch long enough for the steady clock, so that whatever else the
// machine does in that moment moves them alike. Figures are ratios of one round's times.
#ifndef TAILWISP_BENCH_NATIVE_ROUNDS_H
#define TAILWISP_BENCH_NATIVE_ROUNDS_H

#include <cstddef>
#include <vector>

struct NativeSide {
    const char* Name;
    void (*Prepare)(const void* context);          // untimed, before each batch; may be null
    void (*Run)(long calls, const void* context);  // the timed batch: `calls` calls of the side
    const void* Context;
};

// Seconds per call of each side, one row a round: [round][side]. First each side is sized, which
// warms it up too: its batch's calls double until the batch takes `batchSeconds`. Round r starts
// with side r modulo the count, so that no side is always the first.
std::vector<std::vector<double>> NativeRounds_Time(const std::vector<NativeSide>& sides, int rounds, double batchSeconds);

// One value a round: side `side`'s time per call over side `yardstick`'s, times `scale`.
std::vector<double> NativeRounds_Ratios(const std::vector<std::vector<double>>& times, size_t side, size_t yardstick,
                                        double scale = 1.0);

#endif
