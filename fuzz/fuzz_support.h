// What the fuzzers share: reading their bytes as the values a boundary takes, and stopping
// with the failed check named. Every bit pattern is a value: a double read here may be a
// NaN, an infinity, a denormal or 1e308. Past the end of the input every read gives zeros.
#ifndef TAILWISP_FUZZ_FUZZ_SUPPORT_H
#define TAILWISP_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A property that must hold for every input; a failure is a finding, and libFuzzer keeps the
// input that showed it.
#define FUZZ_REQUIRE(condition)                                                              \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

struct FuzzInput {
    const uint8_t* Data;
    size_t Size;
};

// KNOWN FAULT, reported to the core's owner (not fixed here): Geo_OffsetToPosition turns
// its point into the half-plane z >= 0 before reading the latitude, but a point on or within
// rounding of the earth's axis comes out with z of -0 or a rounding's negative, and atan2
// then answers +pi for -pi. The latitude lands below -pi/2 (-pi, -3pi/2) instead of near a
// pole: at the north pole itself, or with offsets so large (a host speed of 1e90 or more)
// that the tangent-plane point is at infinity. The inputs named regression-* in the corpus
// show it; the exemption goes with the fix.
static inline bool Fuzz_KnownLatitudeFault(double latitude)
{
    const double halfPi = 1.5707963267948966;
    return latitude < -halfPi - 1e-12;
}

static inline void Fuzz_Take(FuzzInput* in, void* value, size_t bytes)
{
    std::memset(value, 0, bytes);
    const size_t n = in->Size < bytes ? in->Size : bytes;
    if (n > 0)
        std::memcpy(value, in->Data, n);
    in->Data += n;
    in->Size -= n;
}

// The next sizeof(T) bytes as a T: any bit pattern, so a double may be a NaN or a denormal.
template <typename T>
static inline T Fuzz_Value(FuzzInput* in)
{
    T value;
    Fuzz_Take(in, &value, sizeof value);
    return value;
}

#endif
