// The flight model: distances, turns, climbs and the longitude wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hostsim/earth.h"
#include "hostsim/flight.h"
#include "hostsim/scenario.h"

static Scenario Parse(const std::string& text)
{
    Scenario s;
    std::string error;
    EXPECT_TRUE(Scenario_Parse(text, "t", &s, &error)) << error;
    return s;
}

// Flies the whole scenario in steps of the host's tick.
static FlightState FlyAll(const Scenario& s, double step = 0.055)
{
    FlightState state = Flight_Start(s);
    const double seconds = Scenario_Seconds(s);
    while (state.Seconds < seconds)
        Flight_Advance(&state, s, std::fmin(step, seconds - state.Seconds));
    return state;
}

TEST(Flight, EndsWhereItsLegsTakeIt)
{
    // Scenario, east and north of the start (metres), altitude (metres), heading, tolerance (metres).
    const struct { const char* Text; double East, North, Altitude, Heading, Tolerance; } cases[] = {
        // 100 knots for 60 s is 3086.7 m.
        {"start 10 20 500 0\nleg 60 speed 100\n", 0, 3086.67, 500, 0, 0.5},
        {"start 10 20 500 90\nleg 60 speed 100\n", 3086.67, 0, 500, 90, 0.5},
        // A full turn at 3 degrees per second ends where it began.
        {"start 10 20 500 90\nleg 120 speed 100 turn 3\n", 0, 0, 500, 90, 1.0},
        // Half a turn: 2 r to the side, r = v / omega = 51.44 / 0.05236 = 982.4 m.
        {"start 10 20 500 0\nleg 60 speed 100 turn 3\n", 1965.0, 0, 500, 180, 1.0},
        // Climbing 5 m/s: the altitude goes up, the ground distance shrinks a little.
        {"start 10 20 500 0\nleg 60 speed 100 climb 5\n", 0, 3072.0, 800, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const Scenario s = Parse(c.Text);
        const FlightState end = FlyAll(s);
        const EastNorth moved = Earth_Offset(s.StartLatitude, s.StartLongitude, end.Latitude, end.Longitude);
        EXPECT_NEAR(c.East, moved.East, c.Tolerance);
        EXPECT_NEAR(c.North, moved.North, c.Tolerance);
        EXPECT_NEAR(c.Altitude, end.Altitude, 1e-6);
        EXPECT_NEAR(c.Heading, end.Heading, 1e-6);
    }
}

TEST(Flight, StepAcrossALegEndFliesPartOfEach)
{
    const Scenario s = Parse("start 0 0 0 0\nleg 1 speed 100\nleg 1 speed 100 turn 10\nleg 1 speed 50\n");
    FlightState state = Flight_Start(s);
    Flight_Advance(&state, s, 1.5);
    EXPECT_EQ(1, state.Leg);
    EXPECT_NEAR(5.0, state.Heading, 1e-9) << "half a second of the turning leg";
    Flight_Advance(&state, s, 10.0);
    EXPECT_TRUE(Flight_Finished(state, s));
    EXPECT_NEAR(11.5, state.Seconds, 1e-9);
    EXPECT_EQ(50, state.SpeedKnots);
}

TEST(Flight, CrossesTheAntimeridianIntoWestLongitudes)
{
    const Scenario s = Parse("start -17 179.9 3000 90\nleg 120 speed 300\n");
    const FlightState end = FlyAll(s);
    EXPECT_LT(end.Longitude, -179.0);
    EXPECT_GE(end.Longitude, -180.0);
    const EastNorth moved = Earth_Offset(s.StartLatitude, s.StartLongitude, end.Latitude, end.Longitude);
    EXPECT_NEAR(300 * 1852.0 / 3600.0 * 120, moved.East, 2.0);
}

TEST(Flight, BankFollowsTheRateOfTurn)
{
    // tan(bank) = v omega / g = 51.444 * 0.05236 / 9.80665 for a standard-rate turn at 100 knots.
    const FlightState state = Flight_Start(Parse("start 0 0 0 0\nleg 1 speed 100 turn 3\n"));
    EXPECT_NEAR(15.359, state.Bank, 0.001);
}
