// The flight model: distances, turns, climbs, great circles over the poles and across the
// antimeridian.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/scenario.h"
#include "hostsim/flight/scripted.h"
#include "hostsim/record/passes.h"
#include "hostsim/record/trace.h"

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
    FlightState state = Scripted_Start(s);
    const double seconds = Scripted_Seconds(s);
    while (state.Seconds < seconds)
        Scripted_Advance(&state, s, std::fmin(step, seconds - state.Seconds));
    return state;
}

TEST(Flight, EndsWhereItsLegsTakeIt)
{
    // Scenario, east and north of the start (metres), altitude (metres), heading and its
    // tolerance (degrees), tolerance of east and north (metres).
    const struct { const char* Text; double East, North, Altitude, Heading, HeadingTolerance, Tolerance; } cases[] = {
        // 100 knots for 60 s is 3086.7 m.
        {"start 10 20 500 0\nleg 60 speed 100\n", 0, 3086.67, 500, 0, 1e-9, 0.5},
        // Due east is a great circle that leaves the parallel: by Clairaut's relation (cos lat
        // sin heading holds along it) and sin lat2 = sin lat1 cos(3086.67 m / R), it ends
        // heading 90.0049 degrees, toward the equator.
        {"start 10 20 500 90\nleg 60 speed 100\n", 3086.67, 0, 500, 90.0048975, 1e-6, 0.5},
        // A full turn at 3 degrees per second ends where it began, on its heading: the sphere's
        // share, the circle's area over R^2, is 4e-6 degrees.
        {"start 10 20 500 90\nleg 120 speed 100 turn 3\n", 0, 0, 500, 90, 1e-4, 1.0},
        // Half a turn: 2 r to the side, r = v / omega = 51.44 / 0.05236 = 982.4 m. Heading
        // 180 and the meridians' convergence over 1964.9 m east at latitude 10: the longitude
        // difference times sin 10, 0.0179540 x 0.173648 = 0.0031177 degrees.
        {"start 10 20 500 0\nleg 60 speed 100 turn 3\n", 1965.0, 0, 500, 180.0031177, 2e-5, 1.0},
        // Climbing 5 m/s: the altitude goes up, the ground distance shrinks a little.
        {"start 10 20 500 0\nleg 60 speed 100 climb 5\n", 0, 3072.0, 800, 0, 1e-9, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const Scenario s = Parse(c.Text);
        const FlightState end = FlyAll(s);
        const EastNorth moved = Earth_Offset(s.StartLatitude, s.StartLongitude, end.Latitude, end.Longitude);
        EXPECT_NEAR(c.East, moved.East, c.Tolerance);
        EXPECT_NEAR(c.North, moved.North, c.Tolerance);
        EXPECT_NEAR(c.Altitude, end.Altitude, 1e-6);
        EXPECT_NEAR(c.Heading, end.Heading, c.HeadingTolerance);
    }
}

TEST(Flight, StepAcrossALegEndFliesPartOfEach)
{
    const Scenario s = Parse("start 0 0 0 0\nleg 1 speed 100\nleg 1 speed 100 turn 10\nleg 1 speed 50\n");
    FlightState state = Scripted_Start(s);
    Scripted_Advance(&state, s, 1.5);
    EXPECT_EQ(1, state.Legs.Leg);
    EXPECT_NEAR(5.0, state.Heading, 1e-9) << "half a second of the turning leg";
    Scripted_Advance(&state, s, 10.0);
    EXPECT_TRUE(Scripted_Finished(state, s));
    EXPECT_NEAR(11.5, state.Seconds, 1e-9);
    EXPECT_EQ(50, state.SpeedKnots);
}

// What a step of the host's tick flies on a straight leg, in metres, and its longest turn of
// heading away from a pole: a step that jumps, doubles back or stalls shows here.
static void ExpectSmoothSteps(const Scenario& s, double metresPerStep)
{
    FlightState state = Scripted_Start(s);
    const double seconds = Scripted_Seconds(s);
    while (state.Seconds < seconds) {
        const FlightState before = state;
        Scripted_Advance(&state, s, std::fmin(0.055, seconds - state.Seconds));
        ASSERT_LE(std::fabs(state.Latitude), 90.0) << "at " << state.Seconds << " s";
        ASSERT_LE(std::fabs(state.Longitude), 180.0) << "at " << state.Seconds << " s";
        const double step = Passes_Distance(before.Latitude, before.Longitude, state.Latitude, state.Longitude);
        ASSERT_NEAR(metresPerStep * (state.Seconds - before.Seconds) / 0.055, step, 1e-3) << "at " << state.Seconds << " s";
    }
}

TEST(Flight, CrossesTheAntimeridianIntoWestLongitudes)
{
    // 300 knots for 120 s, 18520 m, due east from 17 south: by Napier's rules for the right
    // spherical triangle at the start, tan dlon = tan(d / R) / cos 17 and sin lat = sin(-17)
    // cos(d / R), and by Clairaut's relation the heading there is asin(cos 17 / cos lat).
    const Scenario s = Parse("start -17 179.9 3000 90\nleg 120 speed 300\n");
    const FlightState end = FlyAll(s);
    EXPECT_NEAR(-16.9999259, end.Latitude, 1e-7);
    EXPECT_NEAR(180.0742654 - 360.0, end.Longitude, 1e-7);
    EXPECT_NEAR(89.9490498, end.Heading, 1e-6);
    const EastNorth moved = Earth_Offset(s.StartLatitude, s.StartLongitude, end.Latitude, end.Longitude);
    EXPECT_NEAR(300 * 1852.0 / 3600.0 * 120, moved.East, 0.01);
    EXPECT_NEAR(0.0, moved.North, 0.01) << "the great circle it left on";
    ExpectSmoothSteps(s, 300 * 1852.0 / 3600.0 * 0.055);
}

// Northward from 85 north on the meridian of Greenwich at 1000 knots (514.44 m/s): the pole,
// 5 degrees of 111130.48 m away, comes after 1080.10 s; beyond it the aircraft flies south on
// the meridian of 180 degrees, its latitude 180 - 85 - v t / 111130.48.
TEST(Flight, CrossesThePoleOntoTheOppositeMeridianHeadingSouth)
{
    const Scenario s = Parse("start 85 0 1000 0\nleg 3600 speed 1000\n");
    // Seconds, latitude, longitude's magnitude and heading there (degrees).
    const struct { double Seconds, Latitude, Longitude, Heading; } cases[] = {
        {1000, 89.6291912, 0, 0},
        {1080, 89.9995265, 0, 0},
        {1081, 89.9958443, 180, 180},
        {2000, 85.7416176, 180, 180},
        {3600, 78.3349117, 180, 180},
    };
    FlightState state = Scripted_Start(s);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.Seconds << " s");
        while (state.Seconds < c.Seconds - 1e-9)
            Scripted_Advance(&state, s, std::fmin(0.055, c.Seconds - state.Seconds));
        EXPECT_NEAR(c.Latitude, state.Latitude, 1e-6);
        EXPECT_NEAR(c.Longitude, std::fabs(state.Longitude), 1e-6);
        EXPECT_NEAR(c.Heading, std::fmod(state.Heading + 90.0, 360.0) - 90.0, 1e-6);
    }
    ExpectSmoothSteps(s, 1000 * 1852.0 / 3600.0 * 0.055);
}

// Offsets between positions either side of a pole or of the antimeridian, exact distances
// along known bearings; and the position at an offset, their inverse.
TEST(Earth, OffsetsAcrossThePoleAndTheAntimeridian)
{
    // From, to (degrees), east and north (metres): 0.2 degrees of a great circle is 22226.1 m.
    const struct { double FromLat, FromLon, ToLat, ToLon, East, North; } cases[] = {
        {89.9, 0, 89.9, 180, 0, 22226.10},
        {89.9, 90, 89.9, -90, 0, 22226.10},
        {-89.9, 45, -89.9, -135, 0, -22226.10},
        {0, 179.9, 0, -179.9, 22226.10, 0},
        {0, -179.9, 0, 179.9, -22226.10, 0},
        {-0.1, 180, 0.1, -180, 0, 22226.10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.FromLat << " " << c.FromLon << " to " << c.ToLat << " " << c.ToLon);
        const EastNorth offset = Earth_Offset(c.FromLat, c.FromLon, c.ToLat, c.ToLon);
        EXPECT_NEAR(c.East, offset.East, 0.01);
        EXPECT_NEAR(c.North, offset.North, 0.01);
        const EarthPosition back = Earth_Position(c.FromLat, c.FromLon, offset);
        EXPECT_NEAR(c.ToLat, back.Latitude, 1e-9);
        EXPECT_NEAR(0.0, Earth_WrapLongitude(c.ToLon - back.Longitude), 1e-9);
    }
}

TEST(Flight, BankFollowsTheRateOfTurn)
{
    // tan(bank) = v omega / g = 51.444 * 0.05236 / 9.80665 for a standard-rate turn at 100 knots.
    const FlightState state = Scripted_Start(Parse("start 0 0 0 0\nleg 1 speed 100 turn 3\n"));
    EXPECT_NEAR(15.359, state.Bank, 0.001);
}

// The summary's turn of a pass is the aircraft's own: the meridians' convergence on a long
// straight leg and the heading's flip over a pole are no turn.
TEST(Flight, SummaryTurnIsTheAircraftsNotTheMeridians)
{
    // Scenario, the latitude it starts at (degrees; nearer a pole than a scenario may), the
    // largest turn of its one pass (degrees), tolerance.
    const struct { const char* Text; double Latitude, Turn, Tolerance; } cases[] = {
        {"start 0 0 1000 0\nleg 60 speed 1000\n", 89.9, 0, 0.01},     // over the pole after 21.6 s
        {"start 0 10 1000 90\nleg 600 speed 300\n", 60, 0, 0.01},     // east at 60 north: 1.44 degrees of convergence
        {"start 0 6 1000 270\nleg 30 speed 90 turn -3\n", 46, 90, 0.01},
        {"start 0 0 1000 0\nleg 30 speed 90 turn 3\n", 89.99, 90, 0.01},  // a turn around the pole, 982 m across
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Scenario s = Parse(c.Text);
        s.StartLatitude = c.Latitude;
        std::vector<TraceRow> rows;
        FlightState state = Scripted_Start(s);
        const double seconds = Scripted_Seconds(s);
        for (;;) {
            TraceRow row = Trace_Row(state.Seconds, state, Viewpoint{state.Latitude, state.Longitude, state.Altitude});
            row.Pass = 1;
            row.PassStart = rows.empty();
            rows.push_back(row);
            if (state.Seconds >= seconds)
                break;
            Scripted_Advance(&state, s, std::fmin(0.055, seconds - state.Seconds));
        }
        const std::vector<PassSummary> passes = Passes_Find(rows);
        ASSERT_EQ(1u, passes.size());
        EXPECT_NEAR(c.Turn, passes[0].TurnDegrees, c.Tolerance);
    }
}
