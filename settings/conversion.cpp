// Text and number conversions of the settings: the atol rule without undefined behaviour.
#include "settings/conversion.h"

#include <cstdio>

static const uint32_t INT32_MAX_MAGNITUDE = 0x7FFFFFFFu;  // 2^31 - 1

// The 32-bit two's-complement reading of a bit pattern, written out so that it does not
// lean on the implementation-defined conversion of large unsigned values to signed ones.
static int32_t AsSigned(uint32_t bits)
{
    if (bits <= INT32_MAX_MAGNITUDE)
        return static_cast<int32_t>(bits);
    return static_cast<int32_t>(bits - 0x80000000u) - static_cast<int32_t>(INT32_MAX_MAGNITUDE) - 1;
}

// The atol set of white space, independent of the C locale.
static bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int32_t Conversion_TextToNumber(const char* text)
{
    while (IsSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Unsigned arithmetic wraps modulo 2^32 by definition; signed overflow would be undefined.
    uint32_t magnitude = 0;
    while (*text >= '0' && *text <= '9') {
        magnitude = magnitude * 10u + static_cast<uint32_t>(*text - '0');
        ++text;
    }
    return AsSigned(negative ? 0u - magnitude : magnitude);
}

int32_t Conversion_Absolute(int32_t value)
{
    // Negated in unsigned arithmetic: 0 - 2^31 is 2^31 again, which reads back as itself.
    const uint32_t bits = static_cast<uint32_t>(value);
    return value < 0 ? AsSigned(0u - bits) : value;
}

void Conversion_NumberToText(int32_t value, char* text, size_t capacity)
{
    std::snprintf(text, capacity, "%d", static_cast<int>(value));
}

void Conversion_BytesToText(const void* bytes, size_t count, char* text, size_t capacity)
{
    const char* source = static_cast<const char*>(bytes);
    size_t length = 0;
    while (length < count && length + 1 < capacity && source[length] != '\0') {
        text[length] = source[length];
        ++length;
    }
    text[length] = '\0';
}
