// The soak: the real Tailwisp.dll in the stand-in host for a million ticks with hostile host
// values, hostile settings from the registry, clock jumps, pauses and the clock's wrap, with
// menu opens and commands in between; most ticks through the module's hook procedure called
// directly, one in eight as a real sent or posted message. Nothing may crash, no store may leave the five fields,
// the 16-bit altitude store must leave its neighbours alone, the caller's FPU control word
// must survive every tick, and the settings saved at unload must be those in memory.
#include <gtest/gtest.h>

#include <windows.h>

#include <float.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "hooks/menu.h"
#include "tests/integration/testhost.h"
#include "tests/settings/settings_key.h"
#include "tests/soak/ordinary_aircraft.h"

// ---- A deterministic script -----------------------------------------------------------------

// A 64-bit linear congruential generator (Knuth's MMIX constants): the same run every time.
struct Script64 {
    uint64_t State;
};

static uint32_t Next(Script64* s)
{
    s->State = s->State * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s->State >> 32);
}

static bool OneIn(Script64* s, uint32_t n)
{
    return Next(s) % n == 0;
}

static const double INF = std::numeric_limits<double>::infinity();
static const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Values a host that is loading, resetting or broken may report, for any variable.
static const double HOSTILE_VALUES[] = {
    NOT_A_NUMBER, INF, -INF, 1e308, -1e308, 5e-324, -5e-324, 2.2250738585072014e-308, 0.0, -0.0,
    1e300, 4.5e15, -4.5e15, 1e30, 2147483648.0, -2147483649.0,
};
static const int HOSTILE_COUNT = sizeof HOSTILE_VALUES / sizeof HOSTILE_VALUES[0];

// Huge speeds put the lead point far off the tangent plane.
static const double HUGE_SPEEDS[] = {1e6, 1e9, 1e15, 3.4e38, 1e150, 1e300};

static void ScriptHost(Script64* s)
{
    for (const HostValue& variable : ORDINARY_AIRCRAFT) {
        double value = variable.Value + static_cast<double>(Next(s) % 1000) * 0.01;
        if (OneIn(s, 8))
            value = HOSTILE_VALUES[Next(s) % HOSTILE_COUNT];
        TestHostScript.Values[variable.Token] = value;
    }
    if (OneIn(s, 64))
        TestHostScript.Values[0x3D] = HUGE_SPEEDS[Next(s) % (sizeof HUGE_SPEEDS / sizeof HUGE_SPEEDS[0])];
}

// Mostly a tick every 55 ms; now and then a pause, a jump forward or back, or a tick at the
// same millisecond.
static void ScriptClock(Script64* s)
{
    const uint32_t roll = Next(s) % 1000;
    if (roll == 0)
        TestHostScript.Clock -= 1000000;         // the clock goes back 1000 s
    else if (roll == 1)
        TestHostScript.Clock += 0x80000000u;     // half the clock's range forward
    else if (roll == 2)
        TestHostScript.Clock += 60000;           // a one-minute pause
    else if (roll < 10)
        TestHostScript.Clock += 0;
    else
        TestHostScript.Clock += 55;
}

// ---- What every tick must leave ---------------------------------------------------------------

static const int LATITUDE_UNITS = 10001700;  // the latitude field's units per quarter circle
static const uint32_t SENTINEL_WORD = 0x01010101u * HOSTSIDE_FILL_BYTE;

// The bytes next to the fields: the 4 below the latitude, the gap between the longitude and
// the altitude, the 2 above the 16-bit altitude store and 8 beyond.
static const int NEIGHBOURS[] = {-4, -3, -2, -1, 16, 17, 18, 19, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

static ::testing::AssertionResult NeighboursUntouched(void)
{
    const unsigned char* area = reinterpret_cast<const unsigned char*>(HOSTSIDE_VIEWPOINT_ADDRESS);
    for (int at : NEIGHBOURS)
        if (area[at] != HOSTSIDE_FILL_BYTE)
            return ::testing::AssertionFailure() << "byte at offset " << at << " is 0x" << std::hex
                                                 << static_cast<int>(area[at]) << ", expected the sentinel";
    return ::testing::AssertionSuccess();
}

static ::testing::AssertionResult FieldsInRange(void)
{
    const HostSideWords v = HostSide_ReadWords(HostSideWin32_Viewpoint());
    if (static_cast<uint32_t>(v.LatitudeInteger) == SENTINEL_WORD)  // nothing written yet
        return ::testing::AssertionSuccess();
    if (v.LatitudeInteger > LATITUDE_UNITS || v.LatitudeInteger < -LATITUDE_UNITS)
        return ::testing::AssertionFailure() << "latitude integer word " << v.LatitudeInteger << " past a pole";
    if (v.LatitudeFraction == 0xFFFFFFFFu || v.LongitudeFraction == 0xFFFFFFFFu)
        return ::testing::AssertionFailure() << "a fraction word of 0xFFFFFFFF";
    return ::testing::AssertionSuccess();
}

// ---- The run ----------------------------------------------------------------------------------

// The six settings as the registry holds them for one load, and as the module must read them.
struct SoakSettings {
    const char* Texts[6];  // ORDER: FlyByActive, Duration, RelAltitude, MinDistance, CameraPlacement, Travelling
    int32_t Loaded[6];
};

struct SoakCounts {
    long Ticks, ActiveTicks, Toggles, MenuOpens;
};

static const unsigned PRECISION_24_BITS = _PC_24;

class Soak : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HostSideWin32_CommitViewpoint());
        TestHost_ResetScript();
        SettingsKey_Delete();
        Main = HostWindows_CreateMain();
        ASSERT_NE(nullptr, Main);
    }
    void TearDown() override
    {
        HostWindows_Destroy(Main);
        SettingsKey_Delete();
    }

    // One load of the module, `ticks` ticks, one unload. `active` is FlyByActive as loaded;
    // it follows the toggles. Returns FlyByActive as it must be in memory at the unload.
    int32_t Run(uint64_t seed, long ticks, int32_t active, SoakCounts* counts)
    {
        HMODULE module = TestHost_Start();
        EXPECT_NE(nullptr, module) << TestHost_ModulePath();
        if (module == nullptr)
            return active;
        TestHostHooks hooks;
        EXPECT_TRUE(TestHost_CaptureHooks(module, TESTHOST_HOOKS_REAL, &hooks));
        Script64 s = {seed};
        TestHostScript.Clock = 0xFFFFFFFFu - 30000;  // the clock wraps within the first 30 s
        const int lookupsAtStart = TestHost_Lookups();
        long activeTicks = 0;

        for (long tick = 0; tick < ticks; ++tick) {
            ScriptHost(&s);
            ScriptClock(&s);
            const bool precisionTest = OneIn(&s, 97);
            unsigned callers = 0;
            if (precisionTest)
                callers = _controlfp(PRECISION_24_BITS, _MCW_PC);
            const unsigned before = _controlfp(0, 0);

            // Sent messages reach the module through its WH_CALLWNDPROC hook, posted ones
            // through WH_GETMESSAGE. Wine's delivery of a message costs many times the module's
            // tick, so most ticks call the module's own hook procedure directly, as the
            // platform would for a sent message; one in sixteen is sent and one in sixteen
            // posted, through the real hook chain.
            if (tick % 16 == 5) {
                SendMessageA(Main, HOSTSIDE_TICK_MESSAGE, 0, 0);
            } else if (tick % 16 == 13) {
                PostMessageA(Main, HOSTSIDE_TICK_MESSAGE, 0, 0);
                HostWindows_Pump();
            } else {
                TestHost_CallSentHook(&hooks, Main, HOSTSIDE_TICK_MESSAGE, 0, 0);
            }
            activeTicks += active != 0;

            const unsigned after = _controlfp(0, 0);
            if (precisionTest)
                _controlfp(callers, _MCW_PC);
            if (after != before) {
                ADD_FAILURE() << "tick " << tick << ": FPU control word 0x" << std::hex << before << " came back as 0x" << after;
                break;
            }
            const ::testing::AssertionResult neighbours = NeighboursUntouched();
            const ::testing::AssertionResult ranges = FieldsInRange();
            if (!neighbours || !ranges) {
                ADD_FAILURE() << "tick " << tick << ": " << neighbours.message() << ranges.message();
                break;
            }
            if (tick % 4096 == 0 && !HostSideWin32_PageUntouched(true)) {
                ADD_FAILURE() << "tick " << tick << ": a byte of the viewpoint page outside the five fields was written";
                break;
            }

            // The user in between: a menu opened now and then, the fly-by toggled.
            if (OneIn(&s, 5000)) {
                SendMessageA(Main, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(Main)), 0);
                ++counts->MenuOpens;
            }
            if (OneIn(&s, 20000)) {
                if (OneIn(&s, 2))
                    SendMessageA(Main, WM_COMMAND, IDM_ACTIVATE_FLYBY, 0);
                else
                    PostMessageA(Main, WM_COMMAND, IDM_ACTIVATE_FLYBY, 0);
                HostWindows_Pump();
                active = 1 - active;
                ++counts->Toggles;
            }
        }
        // Every active tick asked for all six variables, and no other tick asked for any.
        EXPECT_EQ(6L * activeTicks, static_cast<long>(TestHost_Lookups() - lookupsAtStart));
        EXPECT_TRUE(HostSideWin32_PageUntouched(true));
        FreeLibrary(module);
        counts->Ticks += ticks;
        counts->ActiveTicks += activeTicks;
        return active;
    }

    HWND Main = nullptr;
};

TEST_F(Soak, HostileHostValuesClockJumpsAndMenuCommands)
{
    SoakCounts counts = {};
    Run(0x5EED0001u, 200000, 1, &counts);
    // Ticks after the unload reach no hook of the module: the host goes on.
    SendMessageA(Main, HOSTSIDE_TICK_MESSAGE, 0, 0);
    EXPECT_EQ(200000L, counts.Ticks);
    EXPECT_GT(counts.Toggles, 0L);
    EXPECT_GT(counts.MenuOpens, 0L);
    // However often the menus open, the module's pop-up is there once.
    EXPECT_EQ(4, GetMenuItemCount(GetSubMenu(GetMenu(Main), 3)));
}

// Settings as a broken installer or a hand edit may leave them, each read back as the atol
// rule gives it, run for 200000 ticks each: with the run above, a million ticks. Each is a case
// of its own, so that the runs can go side by side (GoogleTest's shards: tests/soak).
static const SoakSettings HOSTILE_SETTINGS[] = {
    {{"1", "-10", "-2147483648", "-2147483648", "7", "5"}, {1, -10, -2147483647 - 1, -2147483647 - 1, 7, 5}},
    {{"1", "0", "2147483647", "2147483647", "2", "1"}, {1, 0, 2147483647, 2147483647, 2, 1}},
    {{"0", "1", "-300", "-50", "2", "-1"}, {0, 1, -300, -50, 2, -1}},
    {{" 1", "4294967306", "+25", "0012", "1", "abc"}, {1, 10, 25, 12, 1, 0}},
};
static const int HOSTILE_SETTINGS_COUNT = sizeof HOSTILE_SETTINGS / sizeof HOSTILE_SETTINGS[0];

class HostileSettingsSoak : public Soak, public testing::WithParamInterface<int> {};

TEST_P(HostileSettingsSoak, SurviveTheRunAndAreSavedAsInMemory)
{
    const SoakSettings& settings = HOSTILE_SETTINGS[GetParam()];
    SCOPED_TRACE(testing::Message() << "FlyByDuration text " << settings.Texts[1]);
    SoakCounts counts = {};
    SettingsKey_Delete();
    for (int i = 0; i < 6; ++i)
        SettingsKey_WriteText(HOSTSIDE_SETTING_NAMES[i], settings.Texts[i]);
    const int32_t active = Run(0x5EED1001u + static_cast<uint64_t>(GetParam()), 200000, settings.Loaded[0], &counts);

    // The save at unload: the loaded values, FlyByActive as the toggles left it.
    int32_t expected[6];
    std::memcpy(expected, settings.Loaded, sizeof expected);
    expected[0] = active;
    for (int i = 0; i < 6; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(expected[i]));
        const StoredValue saved = SettingsKey_Read(HOSTSIDE_SETTING_NAMES[i]);
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), saved.Type) << HOSTSIDE_SETTING_NAMES[i];
        EXPECT_EQ(std::string(text) + '\0', saved.Bytes) << HOSTSIDE_SETTING_NAMES[i];
    }
    EXPECT_EQ(200000L, counts.Ticks);
}
INSTANTIATE_TEST_SUITE_P(HostileRegistrySettings, HostileSettingsSoak, testing::Range(0, HOSTILE_SETTINGS_COUNT));
