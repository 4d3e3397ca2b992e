// The settings' text and number conversions: the atol rule, the absolute value, the "%d"
// text and the copy of registry bytes. Natively these run under ASan and UBSan, which turn
// any signed overflow or read past the received bytes into a failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "settings/conversion.h"

static const int32_t MIN32 = INT32_MIN;
static const int32_t MAX32 = INT32_MAX;

struct TextCase {
    const char* Text;
    int32_t Expected;
};

// Text, number it converts to.
static const TextCase TEXT_CASES[] = {
    {"0", 0},
    {"1", 1},
    {"-300", -300},
    {"+25", 25},
    {"0012", 12},
    {"-0", 0},
    {"2147483647", MAX32},
    {"-2147483648", MIN32},
    {"2147483648", MIN32},             // one past the top wraps to the bottom
    {"-2147483649", MAX32},            // one past the bottom wraps to the top
    {"4294967295", -1},
    {"4294967306", 10},                // 2^32 + 10
    {"99999999999999999999", 1661992959},   // 10^20 - 1 modulo 2^32
    {"-99999999999999999999", -1661992959},
    {"- 5", 0},                        // white space after the sign ends the number
    {"+-5", 0},
    {"--5", 0},
    {"+", 0},
    {"-", 0},
    {"", 0},
    {"abc", 0},
    {"12abc", 12},
    {"12.7", 12},
    {"1e3", 1},
    {" 7", 7},
    {" \t\n\v\f\r-42x", -42},          // the six white-space characters of the rule
    {"\xA0" "7", 0},                   // a no-break space is not white space
    {"7 8", 7},
};

TEST(TextToNumber, FollowsTheAtolRuleWithWrap)
{
    for (const TextCase& c : TEXT_CASES) {
        EXPECT_EQ(c.Expected, Conversion_TextToNumber(c.Text)) << "text \"" << c.Text << "\"";
    }
}

TEST(TextToNumber, ThousandDigitsWrapWithoutOverflow)
{
    const std::string nines(1000, '9');  // 10^1000 - 1, which is -1 modulo 2^32
    EXPECT_EQ(-1, Conversion_TextToNumber(nines.c_str()));
    EXPECT_EQ(1, Conversion_TextToNumber(("-" + nines).c_str()));
}

TEST(Absolute, IsThePlain32BitOne)
{
    // Value, absolute value.
    const struct { int32_t Value, Expected; } cases[] = {
        {0, 0}, {5, 5}, {-5, 5}, {-75, 75}, {MAX32, MAX32}, {-MAX32, MAX32}, {MIN32, MIN32},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Expected, Conversion_Absolute(c.Value)) << "value " << c.Value;
    }
}

TEST(NumberToText, WritesPercentDAndReadsBack)
{
    // Value, text.
    const struct { int32_t Value; const char* Text; } cases[] = {
        {0, "0"}, {10, "10"}, {-300, "-300"}, {MAX32, "2147483647"}, {MIN32, "-2147483648"},
    };
    for (const auto& c : cases) {
        char text[CONVERSION_NUMBER_CHARS];
        Conversion_NumberToText(c.Value, text, sizeof text);
        EXPECT_STREQ(c.Text, text) << "value " << c.Value;
        EXPECT_EQ(c.Value, Conversion_TextToNumber(text)) << "text " << text;
    }
}

// Bytes as received (exactly `count` of them, on the heap so that ASan sees a read past
// them), capacity of the text, expected text.
struct BytesCase {
    std::string Bytes;
    size_t Capacity;
    std::string Expected;
};

static const BytesCase BYTES_CASES[] = {
    {std::string("12\0", 3), 300, "12"},
    {"12", 300, "12"},                                 // no terminator received
    {std::string("12\0" "34", 5), 300, "12"},          // stops at the first zero byte
    {"", 300, ""},
    {std::string("\x01\0\0\0", 4), 300, "\x01"},       // a REG_DWORD holding 1
    {std::string(256, '7'), 300, std::string(256, '7')},  // a full query buffer, unterminated
    {"abcdefghij", 4, "abc"},                          // the text's room bounds the copy too
    {"abc", 1, ""},
};

TEST(BytesToText, StopsAtZeroAtTheReceivedCountAndAtTheRoom)
{
    static const char UNTOUCHED = '#';
    for (const BytesCase& c : BYTES_CASES) {
        SCOPED_TRACE("bytes \"" + c.Bytes + "\" (" + std::to_string(c.Bytes.size()) + "), capacity " +
                     std::to_string(c.Capacity));
        std::vector<char> received(c.Bytes.begin(), c.Bytes.end());
        std::vector<char> text(c.Capacity, UNTOUCHED);
        Conversion_BytesToText(received.data(), received.size(), text.data(), text.size());
        EXPECT_EQ(c.Expected, std::string(text.data()));
        for (size_t i = c.Expected.size() + 1; i < text.size(); ++i) {
            ASSERT_EQ(UNTOUCHED, text[i]) << "written past the terminator at " << i;
        }
    }
}
