// Recorded flights flown: between fixes on the great circle, heading, pitch, speed and bank
// from consecutive fixes; a real log flown through every fix; the log's name picks its reader.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/flight.h"
#include "hostsim/flight/scenario.h"

// A log of the given B records after an A record and a date.
static Flight Recorded(const std::string& records)
{
    std::string text = "AXXX001 TEST\r\nHFDTE010121\r\n" + records;
    IgcTrack log;
    std::string error;
    if (!Igc_Parse(text, "test.igc", &log, &error)) {
        ADD_FAILURE() << error;
        return Flight();
    }
    return Flight_OfLog(log, "test");
}

static double Metres(const FlightState& state, double latitude, double longitude)
{
    const EastNorth offset = Earth_Offset(state.Latitude, state.Longitude, latitude, longitude);
    return std::hypot(offset.East, offset.North);
}

static FlightState FlownFor(const Flight& flight, double seconds)
{
    FlightState state = Flight_Start(flight);
    Flight_Advance(&state, flight, seconds);
    return state;
}

TEST(RecordedFlight, BetweenTwoFixesOnTheGreatCircle)
{
    // 0.540' of latitude is 1000.2 m (NORTH_METRES); 0.001' of longitude at the equator 1.85 m.
    // Pressure altitude first, GNSS second.
    const double NORTH_METRES = 0.009 * METRES_PER_DEGREE;
    const struct {
        const char* Name;
        const char* Records;
        double Seconds;           // flown from the first fix
        double Latitude, Longitude, Altitude;
        double Heading, SpeedKnots, Pitch;
    } cases[] = {
        {"north, climbing", "B1000004600000N00700000EA0100001000\r\nB1001004600540N00700000EA0100001060\r\n", 30.0,
         46.0045, 7.0, 1030.0, 0.0, NORTH_METRES / 60.0 / METRES_PER_SECOND_PER_KNOT, std::atan2(1.0, NORTH_METRES / 60.0) * 180.0 / HOSTSIM_PI},
        {"east over the antimeridian", "B1000000000000N17959999EA0050000500\r\nB1000020000000S17959999WA0050000500\r\n", 1.0,
         0.0, 180.0, 500.0, 90.0, 2.0 * METRES_PER_DEGREE / 60000.0 / 2.0 / METRES_PER_SECOND_PER_KNOT, 0.0},
        {"standing: the heading of the stretch it moves on, no pitch",
         "B1000004600000N00700000EA0100001000\r\nB1000104600000N00700000EA0100001003\r\n"
         "B1000204600000N00700100EA0100001003\r\n", 5.0,
         46.0, 7.0, 1001.5, 90.0, 0.0, 0.0},
        {"past the last fix: on as on the last stretch", "B1000004600000N00700000EA0100001000\r\nB1001004600540N00700000EA0100001060\r\n",
         90.0, 46.0135, 7.0, 1090.0, 0.0, NORTH_METRES / 60.0 / METRES_PER_SECOND_PER_KNOT, std::atan2(1.0, NORTH_METRES / 60.0) * 180.0 / HOSTSIM_PI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Flight s = Recorded(c.Records);
        const FlightState state = FlownFor(s, c.Seconds);
        EXPECT_LT(Metres(state, c.Latitude, c.Longitude), 0.5);
        EXPECT_NEAR(c.Altitude, state.Altitude, 1e-9);
        EXPECT_NEAR(c.Heading, std::fmod(state.Heading + 180.0, 360.0) - 180.0 + (c.Heading > 180.0 ? 360.0 : 0.0), 0.01);
        EXPECT_NEAR(c.SpeedKnots, state.SpeedKnots, 0.01);
        EXPECT_NEAR(c.Pitch, state.Pitch, 1e-6);
    }
}

TEST(RecordedFlight, BanksIntoTheTurnToTheNextStretch)
{
    // North 500 m in 10 s, then east 500 m: a right turn of 90 degrees over 10 s at 50 m/s.
    const Flight right = Recorded("B1000004600000N00700000EA0100001000\r\nB1000104600270N00700000EA0100001000\r\n"
                                    "B1000204600270N00700388EA0100001000\r\n");
    const double bank = FlownFor(right, 1.0).Bank;
    EXPECT_NEAR(std::atan(50.0 * 9.0 * HOSTSIM_RADIANS_PER_DEGREE / 9.80665) * 180.0 / HOSTSIM_PI, bank, 1.0);
    EXPECT_EQ(0.0, FlownFor(right, 15.0).Bank) << "the last stretch has no turn after it";
    // Mirrored: west instead of east.
    const Flight left = Recorded("B1000004600000N00700000EA0100001000\r\nB1000104600270N00700000EA0100001000\r\n"
                                   "B1000204600270N00659612EA0100001000\r\n");
    EXPECT_NEAR(-bank, FlownFor(left, 1.0).Bank, 0.5);
}

TEST(RecordedFlight, TakesThePressureAltitudesWhereTheLogHasNoGnssOnes)
{
    const std::string records = "B1000004600000N00700000EA0100000000\r\nB1000104600027N00700000EA0101000000\r\n";
    const Flight s = Recorded(records);
    EXPECT_FALSE(s.Recording.Gnss);
    EXPECT_DOUBLE_EQ(1000.0, s.StartAltitude);
    EXPECT_DOUBLE_EQ(1005.0, FlownFor(s, 5.0).Altitude);
    EXPECT_TRUE(Recorded("B1000004600000N00700000EA0100000900\r\nB1000104600027N00700000EA0101000950\r\n").Recording.Gnss);
    // A fix that is not valid does not make its zero a GNSS altitude, nor a GNSS one the log's.
    EXPECT_FALSE(Recorded("B1000004600000N00700000EV0100000900\r\nB1000104600027N00700000EA0101000000\r\n").Recording.Gnss);
}

TEST(RecordedFlight, TheGroundIsWhereItTookOffAndLanded)
{
    // GNSS altitudes, metres: the ground drawn is the lower of the first fix's and the last's,
    // not the lowest fix's (a log flown at one height would put the ground at the aircraft).
    const struct { const char* Name; const char* Records; double Ground; } cases[] = {
        {"took off at 400, landed at 420 after a climb", "B1000004600000N00700000EA0040000400\r\nB1001004600100N00700000EA0150001500\r\n"
                                                          "B1002004600200N00700000EA0042000420\r\n", 400.0},
        {"landed lower than it took off", "B1000004600000N00700000EA0090000900\r\nB1001004600100N00700000EA0150001500\r\n"
                                          "B1002004600200N00700000EA0030000300\r\n", 300.0},
        {"over a valley lower than both ends", "B1000004600000N00700000EA0090000900\r\nB1001004600100N00700000EA0050000500\r\n"
                                               "B1002004600200N00700000EA0100001000\r\n", 900.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_DOUBLE_EQ(c.Ground, Recorded(c.Records).GroundMetres);
    }
}

TEST(RecordedFlight, ARealLogIsFlownThroughEveryFixAtItsTime)
{
    Flight s;
    std::string error;
    ASSERT_TRUE(Flight_Load(TAILWISP_HOSTSIM_DATA "/marcourt.igc", &s, &error)) << error;
    ASSERT_EQ(FLIGHT_RECORDED, s.Kind);
    EXPECT_EQ("marcourt", s.Name);
    EXPECT_DOUBLE_EQ(220.0, Flight_Seconds(s));
    const std::vector<IgcFix>& fixes = s.Recording.Log.Fixes;
    // In the host's ticks, and landing on each fix's time: there, at the fix.
    static const double TICK = 0.055;
    FlightState state = Flight_Start(s);
    for (size_t i = 1; i < fixes.size(); ++i) {
        const double at = fixes[i].Seconds - fixes[0].Seconds;
        while (state.Seconds + TICK < at) {
            Flight_Advance(&state, s, TICK);
            ASSERT_TRUE(std::isfinite(state.Latitude) && std::isfinite(state.Heading) && std::isfinite(state.Pitch) &&
                        std::isfinite(state.Bank) && std::isfinite(state.SpeedKnots))
                << "at " << state.Seconds << " s";
            ASSERT_GE(state.Heading, 0.0);
            ASSERT_LT(state.Heading, 360.0);
        }
        EXPECT_FALSE(Flight_Finished(state, s)) << "before line " << fixes[i].Line;
        Flight_Advance(&state, s, at - state.Seconds);
        ASSERT_LT(Metres(state, fixes[i].Latitude, fixes[i].Longitude), 0.001) << "line " << fixes[i].Line;
        ASSERT_NEAR(fixes[i].GnssAltitude, state.Altitude, 1e-6) << "line " << fixes[i].Line;
    }
    EXPECT_TRUE(Flight_Finished(state, s));
}

TEST(RecordedFlight, TheFilesNameSaysWhichReaderReadsIt)
{
    const std::string folder = testing::TempDir();
    const struct {
        const char* Name;
        const char* Text;
        bool Loads, Recorded;
        const char* Error;
    } cases[] = {
        {"upper.IGC", "AXXX\nB1000004600000N00700000EA0100001000\nB1000014600000N00700000EA0100001000\n", true, true,
         ""},
        {"scenario.txt", "start 46 7 1000 0\nleg 10 speed 90\n", true, false, ""},
        {"bad.igc", "AXXX\nHFDTE010121\nB1000004600000N00700000EX0100001000\n", false, false,
         "bad.igc:3: a B record's fix validity is neither A nor V"},
        {"notigc.igc", "start 46 7 1000 0\nleg 10 speed 90\n", false, false,
         "notigc.igc:1: not an IGC file: its first record is not an A record (the recorder's)"},
        {"log.txt", "AXXX\nB1000004600000N00700000EA0100001000\n", false, false, ""},  // read as a scenario
        {"one.igc", "AXXX\nB1000004600000N00700000EA0100001000\nB1000004600000N00700000EA0100001000\n", false, false,
         "one.igc:2: the only fix at its time: a recorded flight needs two to fly from one to the other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = folder + c.Name;
        std::ofstream(path, std::ios::binary) << c.Text;
        Flight s;
        std::string error;
        ASSERT_EQ(c.Loads, Flight_Load(path, &s, &error)) << error;
        if (c.Loads) {
            EXPECT_EQ(c.Recorded, s.Kind == FLIGHT_RECORDED);
        } else if (*c.Error != '\0') {
            EXPECT_EQ(c.Error, error);
        }
    }
}
