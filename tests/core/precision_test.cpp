// The tick computes in double precision whatever the caller left in the x87 control word,
// raises no exception whatever the caller unmasked, and gives the caller's environment back:
// its word, and none of the module's exception flags. Only the 32-bit build has an x87 unit
// to test.
#include <gtest/gtest.h>

#if defined(__i386__)

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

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

// ---- A host with x87 exceptions unmasked -----------------------------------------------------

// An x87 exception that traps ends the program at once, saying so: left to the system, an
// unhandled one would start Wine's debugger and hold the run until its timeout. For the tests
// whose callers unmask exceptions, where a trap means the module left one unmasked.
class TrapsEndTheProgram {
public:
#if defined(_WIN32)
    TrapsEndTheProgram() : Handler(AddVectoredExceptionHandler(1, EndOnTrap)) {}
    ~TrapsEndTheProgram() { RemoveVectoredExceptionHandler(Handler); }

private:
    static LONG CALLBACK EndOnTrap(EXCEPTION_POINTERS* info)
    {
        const DWORD code = info->ExceptionRecord->ExceptionCode;
        if (code < EXCEPTION_FLT_DENORMAL_OPERAND || code > EXCEPTION_FLT_UNDERFLOW)
            return EXCEPTION_CONTINUE_SEARCH;
        std::fflush(stdout);
        std::fprintf(stderr, "x87 exception 0x%08lX trapped at %p: the module computed with it unmasked\n",
                     static_cast<unsigned long>(code), info->ExceptionRecord->ExceptionAddress);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
        return EXCEPTION_CONTINUE_SEARCH;
    }
    void* Handler;
#endif
};

static const uint16_t X87_FLAGS = 0x003F;  // status word bits 0-5: IE DE ZE OE UE PE

static uint16_t ExceptionFlags(void)
{
    uint16_t status;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return static_cast<uint16_t>(status & X87_FLAGS);
}

static void ClearExceptionFlags(void)
{
    __asm__ volatile("fnclex");
}

// The host's code as the module calls it: serves the fixture's values with plain byte copies
// (loading a double onto the x87 stack would raise flags of the host's own), and records the
// control word and the flags it runs under.
struct HostCallState {
    uint16_t Word;
    uint16_t Flags;
};
static std::vector<HostCallState> SeenByLookup;

static void HOST_CALL CopyingLookup(HostVariable* variable)
{
    SeenByLookup.push_back({ControlWord(), ExceptionFlags()});
    uint8_t* const record = reinterpret_cast<uint8_t*>(variable);
    uint32_t token;
    std::memcpy(&token, record + HOSTSIDE_RECORD_TOKEN_AT, sizeof token);
    std::memcpy(record + HOSTSIDE_RECORD_VALUE_AT, &Script.Values[token & 0xFF], sizeof(double));
}

// One tick under the host's control word with no flag set; after it, the host's word and no
// flag. Any exception the module raised would have trapped inside it.
static void TickAsTheHost(uint16_t word, uint32_t milliseconds)
{
    const uint16_t tests = ControlWord();
    ClearExceptionFlags();
    SetControlWord(word);
    Fixture_TickAfter(milliseconds);
    const uint16_t wordAfter = ControlWord();
    const uint16_t flagsAfter = ExceptionFlags();
    ClearExceptionFlags();
    SetControlWord(tests);
    EXPECT_EQ(word, wordAfter) << "the host's control word comes back";
    EXPECT_EQ(0, flagsAfter) << "no exception flag of the module's arithmetic is left";
}

TEST(TickFpuEnvironment, AHostThatUnmasksExceptionsGetsNoneAndItsEnvironmentBack)
{
    const TrapsEndTheProgram traps;
    // Invalid operation, zero divide and overflow unmasked, at 53-bit and 24-bit precision;
    // invalid operation alone, at 53-bit and 24-bit.
    const uint16_t words[] = {0x0272, 0x0072, 0x027E, 0x007E};
    const uint32_t tokens[HOSTSIDE_TOKEN_COUNT] = {HOSTSIDE_TOKEN_LATITUDE, HOSTSIDE_TOKEN_LONGITUDE,
                                                   HOSTSIDE_TOKEN_ALTITUDE, HOSTSIDE_TOKEN_HEADING,
                                                   HOSTSIDE_TOKEN_PITCH, HOSTSIDE_TOKEN_SPEED};
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* Name;
        bool Replaces;  // false: the aircraft's own value stays
        double Value;
    } values[] = {
        {"normal", false, 0.0},
        {"NaN", true, std::numeric_limits<double>::quiet_NaN()},
        {"+infinity", true, infinity},
        {"-infinity", true, -infinity},
        {"1e308", true, 1e308},
        {"subnormal", true, std::numeric_limits<double>::denorm_min() * 12345},
    };

    alignas(8) static unsigned char table[PANEL_LOOKUP_VARIABLE_OFFSET + sizeof(LookupVariableFunction)];
    const LookupVariableFunction lookup = CopyingLookup;
    std::memcpy(table + PANEL_LOOKUP_VARIABLE_OFFSET, &lookup, sizeof lookup);

    for (uint16_t word : words) {
        for (int travelling = 0; travelling <= 1; ++travelling) {
            for (uint32_t token : tokens) {
                for (const auto& value : values) {
                    SCOPED_TRACE(testing::Message() << "control word 0x" << std::hex << word << std::dec
                                                    << ", travelling " << travelling << ", token 0x" << std::hex
                                                    << token << std::dec << " " << value.Name);
                    Fixture_Reset();
                    ImportTable.PanelServices.Address = table;
                    Settings.FlyByTravelling = travelling;
                    Settings.FlyByDuration = 1;
                    Settings.FlyByMinDistance = 80;
                    Fixture_SetAircraft({0.61, 2.9, 3000.0}, 250.0, -4.0, 140.0);
                    SeenByLookup.clear();

                    TickAsTheHost(word, 55);  // starts the first pass with normal values
                    if (value.Replaces)
                        Script.Values[token & 0xFF] = value.Value;
                    TickAsTheHost(word, 55);    // no new pass: travelling, or the countdown only
                    TickAsTheHost(word, 1000);  // a new pass on the odd value

                    ASSERT_EQ(3u * HOSTSIDE_TOKEN_COUNT, SeenByLookup.size());
                    for (const HostCallState& seen : SeenByLookup) {
                        EXPECT_EQ(word, seen.Word) << "the host's code runs under the host's word";
                        EXPECT_EQ(0, seen.Flags) << "and sees no flag of the module's";
                    }
                }
            }
        }
    }
}

// The host's own flags are its business: a flag it raised before the tick is still set after
// it, whatever the module computed meanwhile.
TEST(TickFpuEnvironment, TheHostsOwnFlagsStay)
{
    Fixture_Reset();
    Settings.FlyByTravelling = 1;
    Fixture_SetAircraft({0.61, 2.9, 3000.0}, 250.0, -4.0, 140.0);
    volatile double third = 1.0;
    ClearExceptionFlags();
    third = third / 3.0;  // inexact: the precision flag
    const uint16_t before = ExceptionFlags();
    Fixture_TickAfter(55);
    const uint16_t after = ExceptionFlags();
    ClearExceptionFlags();
    EXPECT_EQ(0x0020, before);
    EXPECT_EQ(before, after);
}

// ---- The tick's own control word -------------------------------------------------------------

// Inside the tick the x87 unit computes at 53-bit precision, rounds to nearest and has every
// exception masked, whatever the caller left; the word's other bits stay the caller's. Seen
// where the tick's own arithmetic runs: the fixture's write check, which the camera calls in
// the middle of it. (Comparing viewpoints with a reference flown by the same tick could not
// tell 64-bit precision from 53-bit.)
TEST(TickPrecision, TheTicksOwnWordIs53BitNearestWithEveryExceptionMasked)
{
    const struct {
        const char* Name;
        uint16_t Word;
    } callers[] = {
        {"64-bit, nearest, all masked: the x87 default", 0x037F},
        {"24-bit, nearest: Direct3D's", 0x007F},
        {"64-bit, upward", 0x0B7F},
        {"53-bit, downward", 0x067F},
        {"24-bit, toward zero", 0x0C7F},
        {"53-bit, nearest, invalid, zero divide and overflow unmasked", 0x0272},
        {"64-bit, toward zero, all but precision unmasked", 0x0F60},
        {"53-bit, nearest, every exception unmasked", 0x0240},
    };
    const TrapsEndTheProgram traps;
    const uint16_t tests = ControlWord();
    for (const auto& caller : callers) {
        SCOPED_TRACE(caller.Name);
        Fixture_Reset();
        Settings.FlyByTravelling = 1;
        Fixture_SetAircraft({0.61, 2.9, 3000.0}, 250.0, -4.0, 140.0);
        // The first tick starts a pass and travels; the second only travels.
        for (const char* tick : {"a pass start", "travelling"}) {
            SCOPED_TRACE(tick);
            Script.WriteChecks = 0;
            Script.WriteCheckControlWord = 0;
            ClearExceptionFlags();
            SetControlWord(caller.Word);
            const uint16_t given = ControlWord();
            Fixture_TickAfter(55);
            const uint16_t back = ControlWord();
            ClearExceptionFlags();
            SetControlWord(tests);

            ASSERT_GE(Script.WriteChecks, 1) << "the tick wrote a viewpoint";
            const uint16_t inside = Script.WriteCheckControlWord;
            SCOPED_TRACE(testing::Message() << "the tick's word 0x" << std::hex << inside);
            EXPECT_EQ(0x2, (inside >> 8) & 0x3) << "precision control: 53-bit (binary 10)";
            EXPECT_EQ(0x0, (inside >> 10) & 0x3) << "rounding control: to nearest";
            EXPECT_EQ(0x3F, inside & 0x3F) << "all six exceptions masked";
            EXPECT_EQ(given & 0xF0C0, inside & 0xF0C0) << "the other bits the caller's";
            EXPECT_EQ(given, back) << "the caller's word back";
        }
    }
}

#endif
