// How a benchmark's figure spreads over its rounds: the median round and the lowest and highest,
// and the one way every benchmark prints it. Portable: the native and the Wine benchmarks share it.
#ifndef TAILWISP_BENCH_SPREAD_H
#define TAILWISP_BENCH_SPREAD_H

#include <string>
#include <vector>

struct Spread {
    double Median;  // the middle round (the upper middle of an even count)
    double Low;     // the lowest round
    double High;    // the highest round
};

// The spread of one value a round; an empty list gives NaN for all three.
Spread Spread_Of(std::vector<double> values);

// "3.67 (3.41 to 3.90)" with `decimals` places; a single round gives its value alone.
std::string Spread_Text(const Spread& spread, int decimals);

#endif
