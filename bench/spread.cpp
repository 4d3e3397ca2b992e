// How a benchmark's figure spreads over its rounds.
#include "bench/spread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

Spread Spread_Of(std::vector<double> values)
{
    if (values.empty())
        return {NAN, NAN, NAN};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

static std::string Number(const char* format, int decimals, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, decimals, value);
    return text;
}

std::string Spread_Text(const Spread& spread, int decimals)
{
    const std::string median = Number("%.*f", decimals, spread.Median);
    if (spread.Low == spread.High)
        return median;
    return median + " (" + Number("%.*f", decimals, spread.Low) + " to " + Number("%.*f", decimals, spread.High) + ")";
}
