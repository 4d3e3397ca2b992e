// Fuzzes the copy of a registry value's bytes into the value text: any bytes, any count,
// any room. Source and destination lie in buffers of exactly their sizes, so any access past
// either is an ASan finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "settings/conversion.h"

static const size_t MAX_CAPACITY = 512;  // past the record's 300 characters

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in = {data, size};
    uint16_t room;
    Fuzz_Take(&in, &room, sizeof room);
    const size_t capacity = 1 + room % MAX_CAPACITY;

    // The received bytes: the rest of the input, unterminated.
    const size_t count = in.Size;
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(count > 0 ? count : 1));
    if (count > 0)
        std::memcpy(bytes, in.Data, count);
    char* text = static_cast<char*>(std::malloc(capacity));
    std::memset(text, 'x', capacity);

    Conversion_BytesToText(bytes, count, text, capacity);

    // The bytes up to the first zero, never past the count, and as many as there is room for.
    size_t expected = 0;
    while (expected < count && bytes[expected] != 0)
        ++expected;
    if (expected > capacity - 1)
        expected = capacity - 1;
    FUZZ_REQUIRE(std::memchr(text, '\0', capacity) == text + expected);
    FUZZ_REQUIRE(std::memcmp(text, bytes, expected) == 0);

    std::free(text);
    std::free(bytes);
    return 0;
}
