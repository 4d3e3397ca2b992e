// The tick: time keeping, the enable check, sampling, the pass cycle, side and lead distance.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "flyby/flyby.h"
#include "flyby/state.h"
#include "module/host_interface.h"
#include "tests/fixture/fixture.h"

// Rounds to float: x87 builds keep float expressions wider until they are stored.
static float AsFloat(float value)
{
    volatile float stored = value;
    return stored;
}

class Tick : public testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Reset();
        const GeoPoint airfield = {0.8, -0.02, 1500.0};
        Fixture_SetAircraft(airfield, 45.0, 2.0, 120.0);
    }
    // Runs the first tick, which starts a pass with the default duration.
    void StartFirstPass()
    {
        Fixture_TickAfter(1000);
        ASSERT_EQ(10.0f, FlyBy.PassCountdown);
    }
};

TEST_F(Tick, FirstActiveTickStartsAPass)
{
    Fixture_TickAfter(40);
    EXPECT_EQ(0.04f, FlyBy.TickSeconds);
    EXPECT_EQ(10.0f, FlyBy.PassCountdown);
    EXPECT_EQ(+1, FlyBy.PassSide);
    EXPECT_FALSE(Fixture_FieldsUntouched());
}

TEST_F(Tick, PassesFollowEveryTwentyOneHalfSecondTicks)
{
    StartFirstPass();
    int passes = 0;
    int ticksToNextPass = 0;
    for (int tick = 1; tick <= 42 && passes < 2; ++tick) {
        const float before = FlyBy.PassCountdown;
        Fixture_TickAfter(500);
        if (FlyBy.PassCountdown > before) {
            ++passes;
            if (passes == 1)
                ticksToNextPass = tick;
            else
                EXPECT_EQ(2 * ticksToNextPass, tick);
        }
        if (tick == 20) {
            EXPECT_EQ(0.0f, FlyBy.PassCountdown) << "exactly zero does not start a pass";
        }
    }
    EXPECT_EQ(21, ticksToNextPass);
}

TEST_F(Tick, LongGapCountsAsOneSecond)
{
    StartFirstPass();
    Fixture_TickAfter(5000);
    EXPECT_EQ(1.0f, FlyBy.TickSeconds);
    EXPECT_EQ(9.0f, FlyBy.PassCountdown);
}

TEST_F(Tick, ElapsedTimeIsRightAcrossTheClockWrapAndAtLargeCounts)
{
    // Previous reading, current reading, seconds.
    const struct { uint32_t Previous, Now; float Seconds; } cases[] = {
        {0xFFFFFE0Cu, 0x000000FAu, 0.75f},  // 500 ms before the wrap, 250 ms after
        {0xFFFFFFFFu, 0x00000000u, 0.001f},
        {3000000000u, 3000000050u, 0.05f},  // a float would hold 3e9 only to 256 ms
        {4000000000u, 4000000000u, 0.0f},
        {100u, 99u, 1.0f},                  // a clock that stepped back: a long gap, capped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Previous << " -> " << c.Now);
        FlyBy.LastTickTime = c.Previous;
        FlyBy.PassCountdown = 5.0f;
        Script.Clock = c.Now;
        FlyBy_Tick();
        EXPECT_EQ(c.Seconds, FlyBy.TickSeconds);
        EXPECT_EQ(c.Now, FlyBy.LastTickTime);
        EXPECT_EQ(AsFloat(5.0f - c.Seconds), FlyBy.PassCountdown);
    }
}

TEST_F(Tick, SwitchedOffFreezesTheCountdownButKeepsTime)
{
    StartFirstPass();
    Fixture_TickAfter(500);
    Settings.FlyByActive = 0;
    Script.Lookups.clear();
    const int checks = Script.WriteChecks;
    for (int i = 0; i < 100; ++i)
        Fixture_TickAfter(500);
    EXPECT_TRUE(Script.Lookups.empty());
    EXPECT_EQ(checks, Script.WriteChecks) << "no viewpoint written while off";
    EXPECT_EQ(9.5f, FlyBy.PassCountdown);
    EXPECT_EQ(Script.Clock, FlyBy.LastTickTime);

    Settings.FlyByActive = 7;  // every non-zero value is on
    Fixture_TickAfter(250);
    EXPECT_EQ(9.25f, FlyBy.PassCountdown);
}

TEST_F(Tick, SamplesSixVariablesInOrderAndConverts)
{
    Script.Values[HOSTSIDE_TOKEN_LATITUDE] = 111130.0 * 45.0;
    Script.Values[HOSTSIDE_TOKEN_LONGITUDE] = -16777216.0 * 16777216.0 / 4.0;  // a quarter turn west
    Script.Values[HOSTSIDE_TOKEN_ALTITUDE] = 1000.0;
    Script.Values[HOSTSIDE_TOKEN_HEADING] = 271.5;
    Script.Values[HOSTSIDE_TOKEN_PITCH] = -3.25;
    Script.Values[HOSTSIDE_TOKEN_SPEED] = 140.0;
    Fixture_TickAfter(100);

    const std::vector<uint32_t> order = {HOSTSIDE_TOKEN_LATITUDE, HOSTSIDE_TOKEN_LONGITUDE, HOSTSIDE_TOKEN_ALTITUDE,
                                         HOSTSIDE_TOKEN_HEADING, HOSTSIDE_TOKEN_PITCH, HOSTSIDE_TOKEN_SPEED};
    EXPECT_EQ(order, Script.Lookups);
    EXPECT_DOUBLE_EQ(0.7853981633748, Aircraft.Position.Latitude);     // 45 degrees
    EXPECT_DOUBLE_EQ(-1.5707963267496, Aircraft.Position.Longitude);  // a quarter turn west
    EXPECT_DOUBLE_EQ(3280.84, Aircraft.Position.Altitude);            // feet
    EXPECT_EQ(271.5, Aircraft.Heading);
    EXPECT_EQ(-3.25, Aircraft.Pitch);
    EXPECT_EQ(140.0, Aircraft.Speed);
}

// The host's bytes of each record are handed over zero and never written by the module.
static std::vector<HostVariable> Seen;
static void HOST_CALL RecordingLookup(HostVariable* variable)
{
    Seen.push_back(*variable);
    std::memset(variable->HostReserved1, 0x5A, sizeof variable->HostReserved1);
    variable->Value = 1.0;
}

TEST_F(Tick, HandsTheSameRecordsAndLeavesTheHostsBytes)
{
    alignas(8) unsigned char table[PANEL_LOOKUP_VARIABLE_OFFSET + sizeof(LookupVariableFunction)] = {};
    const LookupVariableFunction lookup = RecordingLookup;
    std::memcpy(table + PANEL_LOOKUP_VARIABLE_OFFSET, &lookup, sizeof lookup);
    ImportTable.PanelServices.Address = table;
    Seen.clear();
    Fixture_TickAfter(100);
    Fixture_TickAfter(100);
    ASSERT_EQ(12u, Seen.size());
    for (size_t i = 0; i < 6; ++i) {
        const unsigned char zero[12] = {};
        EXPECT_EQ(0, std::memcmp(zero, Seen[i].HostReserved1, 8)) << "first tick, record " << i;
        EXPECT_EQ(0, std::memcmp(zero, Seen[i].HostReserved2, 12)) << "first tick, record " << i;
        EXPECT_EQ(0x5A, Seen[i + 6].HostReserved1[0]) << "the host's bytes stay as the host left them";
    }
}

TEST_F(Tick, WithoutPanelServicesStopsAfterTheEnableCheck)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "no table" : "no LookupVariable");
        Fixture_Reset();
        FlyBy.PassCountdown = 0.25f;
        Settings.FlyByTravelling = 1;
        if (variant == 0)
            Fixture_RemovePanelServices();
        else
            Fixture_RemoveLookupVariable();
        Fixture_TickAfter(500);
        EXPECT_EQ(0.5f, FlyBy.TickSeconds) << "time is still kept";
        EXPECT_EQ(0.25f, FlyBy.PassCountdown);
        EXPECT_TRUE(Script.Lookups.empty());
        EXPECT_TRUE(Fixture_FieldsUntouched());
    }
}

TEST_F(Tick, SideFollowsThePlacement)
{
    // Placement, draw offered, side before, side expected, draws taken.
    const struct { int32_t Placement; int Draw; int32_t Before; int32_t Side; int Draws; } cases[] = {
        {0, 0, -1, +1, 0}, {1, 32767, +1, -1, 0},
        {2, 0, +1, -1, 1}, {2, 16384, +1, -1, 1}, {2, 16385, -1, +1, 1}, {2, 32767, -1, +1, 1},
        {3, 0, -1, -1, 0}, {-1, 0, +1, +1, 0}, {7, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "placement " << c.Placement << " draw " << c.Draw);
        Fixture_Reset();
        Settings.FlyByCameraPlacement = c.Placement;
        Script.Draws = {c.Draw};
        FlyBy.PassSide = c.Before;
        Fixture_TickAfter(100);
        EXPECT_EQ(c.Side, FlyBy.PassSide);
        EXPECT_EQ(c.Draws, Script.DrawsTaken);
    }
}

TEST_F(Tick, LeadDistanceGrowsWithSpeedAndDurationAboveTheFloor)
{
    // Speed, duration, minimum distance, lead distance (metres).
    const struct { double Speed; int32_t Duration; int32_t MinDistance; double Lead; } cases[] = {
        {360.0, 10, 50, 1000.0},
        {0.0, 10, 50, 50.0},
        {18.0, 10, 50, 50.0},       // exactly the floor
        {18.0, 10, 51, 51.0},
        {360.0, 0, 50, 50.0},
        {360.0, -5, -600, -500.0},  // a negative floor from the registry does not raise it
        {-100.0, 10, -1000, -277.77777777777777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.Speed << " duration " << c.Duration);
        Fixture_Reset();
        Script.Values[HOSTSIDE_TOKEN_SPEED] = c.Speed;
        Settings.FlyByDuration = c.Duration;
        Settings.FlyByMinDistance = c.MinDistance;
        Fixture_TickAfter(100);
        EXPECT_DOUBLE_EQ(c.Lead, FlyBy.LeadDistance);
        EXPECT_EQ(static_cast<float>(c.Duration), FlyBy.PassCountdown);
    }
}

// The lead distance is a double at every step, also on the x87 build whose registers would
// hold Speed * 2 * 1000 past 1.8e308: an overflow gives an infinite distance and no viewpoint.
TEST_F(Tick, LeadDistanceOverflowsAsADoubleAndWritesNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Speed, duration, lead distance (metres), whether a viewpoint is written.
    const struct { double Speed; int32_t Duration; double Lead; bool Written; } cases[] = {
        {1e308, 1, inf, false},            // Speed * 2 overflows
        {1e305, 1, inf, false},            // Speed * 2 * 1000 overflows
        {1e300, 2000000000, inf, false},   // the product with the duration overflows
        {8e304, 1, 2.2222222222222222e304, true},  // just inside the range: placed (far away)
        {-1e308, 1, 50.0, true},           // minus infinity, raised to the floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.Speed << " duration " << c.Duration);
        Fixture_Reset();
        Script.Values[0x3D] = c.Speed;
        Settings.FlyByDuration = c.Duration;
        Fixture_TickAfter(100);
        EXPECT_DOUBLE_EQ(c.Lead, FlyBy.LeadDistance);
        EXPECT_EQ(c.Written, !Fixture_FieldsUntouched());
    }
}

TEST_F(Tick, ZeroDurationStartsAPassOnEveryTick)
{
    Settings.FlyByDuration = 0;
    Settings.FlyByCameraPlacement = 2;
    Script.Draws = {0, 32767, 0, 32767};
    for (int i = 0; i < 4; ++i)
        Fixture_TickAfter(50);
    EXPECT_EQ(4, Script.DrawsTaken);
    EXPECT_EQ(+1, FlyBy.PassSide);
}

// A pass start while travelling writes only the travelling position: the pass start's own
// would be overwritten in the same tick.
TEST_F(Tick, TravellingWritesOncePerTickWithOrWithoutANewPass)
{
    Settings.FlyByTravelling = 1;
    Fixture_TickAfter(100);
    EXPECT_EQ(1, Script.WriteChecks) << "one write on a tick that starts a pass";
    Fixture_TickAfter(100);
    EXPECT_EQ(2, Script.WriteChecks) << "one write on a travelling tick";

    Settings.FlyByTravelling = 0;
    Fixture_TickAfter(100);
    EXPECT_EQ(2, Script.WriteChecks) << "nothing between passes without travelling";
}
