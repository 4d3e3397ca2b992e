// The tick computes in double precision whatever the caller left in the x87 control word,
// and gives the caller's word back. Only the 32-bit build has an x87 control word to test.
#include <gtest/gtest.h>

#if defined(__i386__)

#include <cstring>
#include <vector>

#include "flyby/state.h"
#include "module/host_interface.h"
#include "tests/fixture/fixture.h"

static uint16_t ControlWord(void)
{
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

static void SetControlWord(uint16_t word)
{
    __asm__ volatile("fldcw %0" : : "m"(word));
}

struct Flight {
    uint8_t Fields[HOSTSIDE_VIEWPOINT_BYTES];
    FlyByState State;
};

// A few passes, travelling on, with the control word set to `word` around every tick.
static Flight Fly(uint16_t word, uint16_t* wordAfter)
{
    Fixture_Reset();
    Settings.FlyByTravelling = 1;
    Settings.FlyByDuration = 1;
    Settings.FlyByMinDistance = 80;
    const GeoPoint start = {0.61, 2.9, 3000.0};
    Fixture_SetAircraft(start, 250.0, -4.0, 140.0);
    const uint16_t callers = ControlWord();
    for (int i = 0; i < 40; ++i) {
        Script.Values[HOSTSIDE_TOKEN_LATITUDE] += 12.5;  // the aircraft moves north, about 11 cm a tick
        SetControlWord(word);
        Fixture_TickAfter(55);
        *wordAfter = ControlWord();
        SetControlWord(callers);
    }
    Flight flight;
    std::memcpy(flight.Fields, FixtureFields, sizeof flight.Fields);
    flight.State = FlyBy;
    return flight;
}

TEST(TickPrecision, SameResultsWhateverTheCallersPrecisionAndRounding)
{
    const uint16_t defaultWord = ControlWord();
    uint16_t after = 0;
    const Flight reference = Fly(defaultWord, &after);

    // Caller's control word: 24-bit nearest, 24-bit toward zero, 64-bit upward, 53-bit downward.
    const uint16_t words[] = {
        static_cast<uint16_t>((defaultWord & ~0x0F00) | 0x0000),
        static_cast<uint16_t>((defaultWord & ~0x0F00) | 0x0C00),
        static_cast<uint16_t>((defaultWord & ~0x0F00) | 0x0B00),
        static_cast<uint16_t>((defaultWord & ~0x0F00) | 0x0600),
    };
    for (uint16_t word : words) {
        SCOPED_TRACE(testing::Message() << "control word 0x" << std::hex << word);
        const Flight flight = Fly(word, &after);
        EXPECT_EQ(word, after) << "the caller's control word comes back unchanged";
        EXPECT_EQ(0, std::memcmp(reference.Fields, flight.Fields, sizeof flight.Fields)) << "viewpoint fields";
        EXPECT_EQ(reference.State.LeadDistance, flight.State.LeadDistance);
        EXPECT_EQ(reference.State.PassAnchor.Latitude, flight.State.PassAnchor.Latitude);
        EXPECT_EQ(reference.State.PassAnchor.Longitude, flight.State.PassAnchor.Longitude);
        EXPECT_EQ(reference.State.PassCountdown, flight.State.PassCountdown);
    }
}

// The host's LookupVariable is the host's code: it runs under the word its caller set, not
// the tick's. Serves the fixture's values and records the word of each call.
static std::vector<uint16_t> WordsSeenByLookup;

static void HOST_CALL RecordingLookup(HostVariable* variable)
{
    WordsSeenByLookup.push_back(ControlWord());
    variable->Value = Script.Values[variable->TokenId & 0xFF];
}

TEST(TickPrecision, TheHostsLookupRunsUnderTheCallersControlWord)
{
    alignas(8) static unsigned char table[PANEL_LOOKUP_VARIABLE_OFFSET + sizeof(LookupVariableFunction)];
    const LookupVariableFunction lookup = RecordingLookup;
    std::memcpy(table + PANEL_LOOKUP_VARIABLE_OFFSET, &lookup, sizeof lookup);

    const uint16_t defaultWord = ControlWord();
    const uint16_t words[] = {
        static_cast<uint16_t>((defaultWord & ~0x0F00) | 0x0000),  // 24-bit, nearest
        static_cast<uint16_t>((defaultWord & ~0x0F00) | 0x0B00),  // 64-bit, upward
    };
    for (uint16_t word : words) {
        SCOPED_TRACE(testing::Message() << "control word 0x" << std::hex << word);
        Fixture_Reset();
        ImportTable.PanelServices.Address = table;
        WordsSeenByLookup.clear();
        SetControlWord(word);
        Fixture_TickAfter(55);
        const uint16_t after = ControlWord();
        SetControlWord(defaultWord);
        EXPECT_EQ(std::vector<uint16_t>(6, word), WordsSeenByLookup);
        EXPECT_EQ(word, after);
        EXPECT_FALSE(Fixture_FieldsUntouched()) << "the first pass was placed";
    }
}

#endif
