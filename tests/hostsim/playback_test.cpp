// The flight against the wall clock: playback at 1 to 32 times, the module's clock running
// with the flight, and going to a point of the flight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/flight.h"

static const double TICK_SECONDS = 0.055;  // the host's tick
static const uint32_t CLOCK_START = 3600000;

// Timer ticks of the wall clock at `speed`: the flight flown in steps of a tick at most, as
// much of it as the wall time brought, and the module's clock ahead by exactly as much.
TEST(Playback, FliesSpeedTimesTheWallTimeInStepsOfATickAtMost)
{
    // The speed asked for, the speed played.
    const struct { int Asked, Played; } cases[] = {{1, 1}, {2, 2}, {8, 8}, {32, 32}, {0, 1}, {64, 32}};
    // A timer's wall steps, late ones among them, seconds.
    const double wall[] = {0.055, 0.061, 0.250, 0.016, 0.055, 0.1};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Asked << "x");
        FlightPlayback playback;
        playback.Speed = c.Asked;
        double flown = 0.0, walked = 0.0;
        for (double w : wall) {
            Flight_PlaybackOwe(&playback, w);
            walked += w;
            const double owed = w * c.Played;
            int steps = 0;
            double thisTick = 0.0;
            for (double step; (step = Flight_PlaybackStep(&playback, TICK_SECONDS)) > 0.0; ++steps) {
                EXPECT_LE(step, TICK_SECONDS + 1e-12);
                thisTick += step;
            }
            // As few steps as a tick each allows: at 1x one a timer tick, as in real time.
            EXPECT_EQ(static_cast<int>(std::ceil(owed / TICK_SECONDS - 1e-9)), steps) << w;
            EXPECT_NEAR(owed, thisTick, 1e-9);
            flown += thisTick;
        }
        EXPECT_NEAR(walked * c.Played, flown, 1e-9);
        const uint32_t clock = Flight_PlaybackClock(playback, CLOCK_START);
        EXPECT_EQ(CLOCK_START + static_cast<uint32_t>(std::lround(flown * 1000.0)), clock);
    }
}

// A stopped flight is owed nothing and its clock stands; a slew's hold moves the clock alone;
// the millisecond count wraps as a 32-bit clock does.
TEST(Playback, TheClockStandsWithTheFlightAndMovesWithAHold)
{
    FlightPlayback playback;
    playback.Speed = 4;
    Flight_PlaybackOwe(&playback, 0.0);
    EXPECT_EQ(0.0, Flight_PlaybackStep(&playback, TICK_SECONDS));
    EXPECT_EQ(CLOCK_START, Flight_PlaybackClock(playback, CLOCK_START));
    Flight_PlaybackHold(&playback, 1.0);
    EXPECT_EQ(0.0, playback.Owed);
    EXPECT_EQ(CLOCK_START + 1000u, Flight_PlaybackClock(playback, CLOCK_START));
    EXPECT_EQ(999u, Flight_PlaybackClock(playback, 0xFFFFFFFFu));
}

static Flight Load(const std::string& path)
{
    Flight flight;
    std::string error;
    EXPECT_TRUE(Flight_Load(path, &flight, &error)) << error;
    return flight;
}

static double MetresApart(const FlightState& a, const FlightState& b)
{
    const EastNorth offset = Earth_Offset(a.Latitude, a.Longitude, b.Latitude, b.Longitude);
    return std::hypot(offset.East, offset.North);
}

// Going to a point puts the aircraft where flying there tick by tick does, a scenario's turns
// and a log's fixes alike; a point before the start or past the end is the start or the end.
TEST(Playback, GoingToAPointIsWhereFlyingThereTakesTheAircraft)
{
    const struct { const char* Path; double Seconds, Expected; } cases[] = {
        {TAILWISP_SCENARIOS "/circuit.txt", 123.4, 123.4},
        {TAILWISP_HOSTSIM_DATA "/marcourt.igc", 150.0, 150.0},
        {TAILWISP_HOSTSIM_DATA "/marcourt.igc", 1e6, 220.0},
        {TAILWISP_SCENARIOS "/circuit.txt", -5.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Path << " at " << c.Seconds << " s");
        const Flight flight = Load(c.Path);
        FlightState flown = Flight_Start(flight);
        while (flown.Seconds + 1e-9 < c.Expected)
            Flight_Advance(&flown, flight, std::fmin(TICK_SECONDS, c.Expected - flown.Seconds));
        const FlightState at = Flight_At(flight, c.Seconds, TICK_SECONDS);
        EXPECT_NEAR(c.Expected, at.Seconds, 1e-6);
        EXPECT_LT(MetresApart(flown, at), 0.01);
        EXPECT_NEAR(flown.Altitude, at.Altitude, 0.01);
        EXPECT_NEAR(flown.Heading, at.Heading, 0.01);
    }
}
