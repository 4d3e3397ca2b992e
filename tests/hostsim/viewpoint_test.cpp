// The host's side of the module's interface: its variables decode to the aircraft it flies,
// and its decoding of the viewpoint fields inverts the module's encoding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "flyby/camera.h"
#include "flyby/state.h"
#include "hostsim/flight/earth.h"
#include "hostsim/host/hostvars.h"
#include "hostsim/host/viewpoint.h"
#include "tests/fixture/fixture.h"

static const double RADIANS_PER_DEGREE = 3.141592653589793 / 180.0;
// One unit of each field, in degrees and metres.
static const double LATITUDE_UNIT = 90.0 / 10001700.0;
static const double LONGITUDE_UNIT = 180.0 / 2147483648.0;
static const double ALTITUDE_UNIT = 1.0;

static Viewpoint WriteAndDecode(double latitude, double longitude, double feet)
{
    Fixture_Reset();
    const GeoPoint p = {latitude, longitude, feet};
    Camera_WritePosition(&p);
    return Viewpoint_Decode(FixtureFields);
}

static double LongitudeError(double a, double b)
{
    return std::fabs(Earth_WrapLongitude(a - b));
}

TEST(ViewpointDecode, InvertsTheModulesEncodingWithinOneUnit)
{
    // Latitude and longitude in degrees, altitude in metres. The module hands east longitudes
    // over one turn lower (its -2pi..0 form), so they are written that way here.
    const struct { double Latitude, Longitude, Metres; } cases[] = {
        {0.0, 0.0, 0.0},
        {45.0, -90.0, 304.8},
        {-45.0, 90.0, -3.048},
        {46.5, 6.6, 720.0},        // the circuit's airfield
        {-17.0, 179.8, 3000.0},    // just east of the antimeridian
        {-17.0, -179.8, 3000.0},   // just west of it
        {89.99, -180.0, 30480.0},
        {1e-7, -1e-7, 0.1524},     // within one unit of zero: the sign of the latitude is lost
        {-1e-7, 1e-7, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "written " << c.Latitude << ", " << c.Longitude << ", " << c.Metres << " m");
        const double longitude = c.Longitude * RADIANS_PER_DEGREE - (c.Longitude > 0.0 ? 2 * 3.141592653589793 : 0.0);
        const Viewpoint v = WriteAndDecode(c.Latitude * RADIANS_PER_DEGREE, longitude, c.Metres / 0.3048);
        EXPECT_LE(std::fabs(c.Latitude - v.Latitude), LATITUDE_UNIT) << "decoded " << v.Latitude;
        EXPECT_LE(LongitudeError(c.Longitude, v.Longitude), LONGITUDE_UNIT) << "decoded " << v.Longitude;
        EXPECT_LE(std::fabs(c.Metres - v.Altitude), ALTITUDE_UNIT) << "decoded " << v.Altitude;
    }
}

// Over a sweep of the whole globe the error stays within one unit of each field.
TEST(ViewpointDecode, RoundTripSweepStaysWithinOneUnit)
{
    double worstLatitude = 0, worstLongitude = 0, worstAltitude = 0;
    for (int i = 0; i <= 2000; ++i) {
        const double latitude = (-1.0 + i / 1000.0) * 1.5707963267948966 * 0.999;
        const double longitude = -6.283185307179586 * ((i * 7919) % 2001) / 2000.0;  // -2pi..0
        const double feet = -1000.0 + 53.3 * i;
        const Viewpoint v = WriteAndDecode(latitude, longitude, feet);
        worstLatitude = std::fmax(worstLatitude, std::fabs(v.Latitude - latitude * 90.0 / 1.5707963267948966));
        worstLongitude = std::fmax(worstLongitude, LongitudeError(v.Longitude, longitude * 180.0 / 3.141592653589793));
        worstAltitude = std::fmax(worstAltitude, std::fabs(v.Altitude - feet * 0.3048));
    }
    EXPECT_LE(worstLatitude, LATITUDE_UNIT);
    EXPECT_LE(worstLongitude, LONGITUDE_UNIT);
    EXPECT_LT(worstAltitude, ALTITUDE_UNIT);
}

TEST(HostVars, TheModuleReadsBackTheAircraftTheHostFlies)
{
    // Degrees, degrees, metres, heading, nose-up pitch, knots.
    const FlightState cases[] = {
        {0, 46.5, 6.61, 720.0, 270.0, 0.0, 0.0, 90.0, {0, 0.0}, {0}},
        {0, -17.0, 179.9, 3000.0, 90.0, 4.5, 0.0, 300.0, {0, 0.0}, {0}},
        {0, 40.0, -105.0, 1700.0, 359.0, -3.0, 0.0, 120.0, {0, 0.0}, {0}},
    };
    for (const FlightState& a : cases) {
        SCOPED_TRACE(testing::Message() << a.Latitude << ", " << a.Longitude);
        Fixture_Reset();
        for (uint32_t token : HOSTSIDE_TOKENS)
            EXPECT_TRUE(HostSide_VariableValue(HostVars_Aircraft(a), token, &Script.Values[token]));
        Fixture_TickAfter(55);
        // The module's degree factor is the literal 0.01745329251944, a few parts in 1e11 short.
        EXPECT_NEAR(a.Latitude * RADIANS_PER_DEGREE, Aircraft.Position.Latitude, 1e-10);
        EXPECT_NEAR(a.Longitude * RADIANS_PER_DEGREE, Aircraft.Position.Longitude, 1e-10);
        EXPECT_NEAR(a.Altitude * 3.28084, Aircraft.Position.Altitude, 1e-9);
        EXPECT_EQ(a.Heading, Aircraft.Heading);
        EXPECT_EQ(-a.Pitch, Aircraft.Pitch) << "nose up is negative for the host, so the lead point rises";
        // With knots the lead distance is 1/1.852 = 0.54 of what the aircraft flies in a pass.
        const double flown = a.SpeedKnots * 1852.0 / 3600.0 * Settings.FlyByDuration;
        EXPECT_NEAR(1000.0 / 1852.0, FlyBy.LeadDistance / flown, 1e-12);
    }
    double value = 1.0;
    EXPECT_FALSE(HostSide_VariableValue(HostVars_Aircraft(cases[0]), 0x99, &value));
    EXPECT_EQ(0.0, value);
}
