// Text and number conversions of the settings, shared by the registry load and the
// configuration dialog so that both read a number the same way. Portable: no Windows here.
#ifndef TAILWISP_SETTINGS_CONVERSION_H
#define TAILWISP_SETTINGS_CONVERSION_H

#include <cstddef>
#include <cstdint>

// The number that `text` (zero-terminated) stands for, by the standard library's atol rule:
// white space skipped (space, \t, \n, \v, \f, \r), at most one "+" or "-", then decimal
// digits up to the first character that is not one; 0 when there are none. The digits are
// accumulated modulo 2^32 and the sign is applied last, also modulo 2^32, so every text
// has a defined result: "4294967306" gives 10 and "2147483648" gives -2147483648.
int32_t Conversion_TextToNumber(const char* text);

// The plain 32-bit absolute value: -2147483648 has no positive counterpart and stays.
int32_t Conversion_Absolute(int32_t value);

// Writes `value` as "%d" writes it: an optional "-", digits, no leading zeros. `text` holds
// `capacity` characters; CONVERSION_NUMBER_CHARS always suffice.
static const size_t CONVERSION_NUMBER_CHARS = 12;  // "-2147483648" and its terminator
void Conversion_NumberToText(int32_t value, char* text, size_t capacity);

// Turns `count` bytes received from the registry into a zero-terminated text of at most
// `capacity` - 1 characters: the bytes up to the first zero byte, never beyond `count`,
// since a value's data need not carry a terminator. `capacity` is at least 1.
void Conversion_BytesToText(const void* bytes, size_t count, char* text, size_t capacity);

#endif
