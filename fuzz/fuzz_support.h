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
