// Double results that are doubles on every build. The 32-bit build computes on the x87 unit,
// whose registers keep a wider exponent than a double: a product past 1.8e308 stays finite there.
#ifndef TAILWISP_GEO_DOUBLE_H
#define TAILWISP_GEO_DOUBLE_H

#include <cfloat>

#if FLT_EVAL_METHOD == 0

// Every operation already rounds to double (SSE arithmetic).
static inline double AsDouble(double value) { return value; }

#else

// Rounds value to a double as a store to memory does: beyond the double range it becomes
// infinite, as the same step does where every operation rounds to double. Under the tick's
// 53-bit precision that is the whole difference, save for results below 2.2e-308 (subnormal),
// which are rounded twice and may differ in their last bit. Neither -ffloat-store nor a cast
// does this for a value inside one expression; the volatile store does.
static inline double AsDouble(double value)
{
    volatile double stored = value;
    return stored;
}

#endif

#endif
