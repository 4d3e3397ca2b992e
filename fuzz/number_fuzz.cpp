// Fuzzes the settings' text-to-number rule with arbitrary bytes, against the C library's
// strtoll wherever that is exact, and the "%d" text and absolute value with arbitrary
// numbers. The text lies in a buffer of exactly its length, so any read past the terminator
// is an ASan finding.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "settings/conversion.h"

static const int32_t MOST_NEGATIVE = -2147483647 - 1;

// The rule's result taken from strtoll, which agrees with it (white space, one sign, decimal
// digits) but works in 64 bits; false where that overflows and so tells nothing.
static bool Reference(const char* text, int32_t* number)
{
    errno = 0;
    const long long wide = std::strtoll(text, nullptr, 10);
    if (errno == ERANGE)
        return false;
    // The low 32 bits of the exact value, read as two's complement.
    const uint32_t bits = static_cast<uint32_t>(static_cast<unsigned long long>(wide));
    *number = bits <= 0x7FFFFFFFu ? static_cast<int32_t>(bits)
                                  : static_cast<int32_t>(bits - 0x80000000u) + MOST_NEGATIVE;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in = {data, size};
    const int32_t value = Fuzz_Value<int32_t>(&in);

    // Every number survives its own text: the save followed by the load.
    char text[CONVERSION_NUMBER_CHARS];
    Conversion_NumberToText(value, text, sizeof text);
    FUZZ_REQUIRE(Conversion_TextToNumber(text) == value);

    const int32_t absolute = Conversion_Absolute(value);
    if (value == MOST_NEGATIVE)
        FUZZ_REQUIRE(absolute == MOST_NEGATIVE);
    else
        FUZZ_REQUIRE(absolute == (value < 0 ? -value : value));

    // The rest of the input is the text, up to its first zero byte.
    std::vector<char> rest(in.Data, in.Data + in.Size);
    rest.push_back('\0');
    char* exact = static_cast<char*>(std::malloc(std::strlen(rest.data()) + 1));
    std::strcpy(exact, rest.data());
    const int32_t number = Conversion_TextToNumber(exact);
    int32_t expected;
    if (Reference(exact, &expected))
        FUZZ_REQUIRE(number == expected);
    std::free(exact);
    return 0;
}
