// Where the viewpoint goes: the offset of a pass start and the sideways slide of travelling.
#include <gtest/gtest.h>

#include <cmath>

#include "flyby/camera.h"
#include "flyby/placement.h"
#include "flyby/state.h"
#include "tests/fixture/fixture.h"

static const double RADIANS_PER_DEGREE = 0.01745329251944;

static void ExpectSamePoint(const GeoPoint& expected, const GeoPoint& actual)
{
    EXPECT_NEAR(expected.Latitude, actual.Latitude, 1e-13) << "latitude";
    EXPECT_NEAR(expected.Longitude, actual.Longitude, 1e-13) << "longitude";
    EXPECT_NEAR(expected.Altitude, actual.Altitude, 1e-9) << "altitude";
}

// The point `east` and `north` metres from base, at `altitude` feet.
static GeoPoint Offset(const GeoPoint& base, double east, double north, double altitude)
{
    const LocalOffset offset = {east, 0.0, north};
    GeoPoint p;
    Geo_OffsetToPosition(&base, &offset, &p);
    p.Altitude = altitude;
    return p;
}

class Placement : public testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Reset();
        Aircraft.Position = GeoPoint{0.7, -0.3, 2000.0};
    }
};

struct PassCase {
    double Pitch, Heading;     // degrees
    int32_t Side;
    double Lead;               // metres
    int32_t Travelling;
    int32_t RelAltitude;       // feet
    double East, North;        // metres from the aircraft, expected
    double Climb;              // feet above the aircraft, expected
};

TEST_F(Placement, PassStartsAheadAndToTheSide)
{
    // Attitude, side, lead, travelling, relative altitude; expected east, north, climb.
    const double forward = 1000.0 * std::cos(10 * RADIANS_PER_DEGREE);
    const double drop = 1000.0 * std::sin(10 * RADIANS_PER_DEGREE);  // metres
    const PassCase cases[] = {
        {0, 0, +1, 1000, 0, 0, 100, 1000, 0},
        {0, 90, +1, 1000, 0, 0, 1000, -100, 0},     // right of an eastbound aircraft is south
        {0, 0, -1, 1000, 0, 150, -100, 1000, 150},
        {10, 0, +1, 1000, 0, 0, 100, forward, -drop * 0.5 * 3.28084},
        {-10, 0, +1, 1000, 0, -40, 100, forward, drop * 0.5 * 3.28084 - 40},
        {0, 0, +1, 1000, 1, 0, 0, 1000, 0},          // travelling: on the track
        {0, 0, 0, 1000, 0, 0, 0, 1000, 0},           // no side chosen yet: on the track
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.Pitch << " heading " << c.Heading << " side " << c.Side
                                        << " travelling " << c.Travelling);
        Aircraft.Pitch = c.Pitch;
        Aircraft.Heading = c.Heading;
        FlyBy.PassSide = c.Side;
        FlyBy.LeadDistance = c.Lead;
        Settings.FlyByTravelling = c.Travelling;
        Settings.FlyByRelAltitude = c.RelAltitude;
        FlyBy_StartPass();
        ExpectSamePoint(Offset(Aircraft.Position, c.East, c.North, Aircraft.Position.Altitude + c.Climb), FlyBy.PassAnchor);
        EXPECT_EQ(c.Heading, FlyBy.PassHeading);
    }
}

TEST_F(Placement, PitchTenDegreesLowersTheViewpointByHalfTheDrop)
{
    Aircraft.Pitch = 10;
    FlyBy.LeadDistance = 1000;
    FlyBy.PassSide = +1;
    FlyBy_StartPass();
    EXPECT_NEAR(Aircraft.Position.Altitude - 284.856, FlyBy.PassAnchor.Altitude, 1e-3);
}

// A word pair read back as its scaled value (sign and magnitude; the integer word carries
// the sign, which these tests keep away from 0).
static double Scaled(int32_t integer, uint32_t fraction)
{
    const double magnitude = std::fabs(static_cast<double>(integer)) + fraction / 4294967295.0;
    return integer < 0 ? -magnitude : magnitude;
}

// Viewpoints within 0.05 units of the fields (5 cm of latitude, 1 cm of longitude here).
static void ExpectSameViewpoint(const HostSideWords& expected, const HostSideWords& actual)
{
    EXPECT_NEAR(Scaled(expected.LatitudeInteger, expected.LatitudeFraction),
                Scaled(actual.LatitudeInteger, actual.LatitudeFraction), 0.05) << "latitude";
    EXPECT_NEAR(Scaled(expected.LongitudeInteger, expected.LongitudeFraction),
                Scaled(actual.LongitudeInteger, actual.LongitudeFraction), 0.05) << "longitude";
    EXPECT_EQ(expected.AltitudeMetres, actual.AltitudeMetres) << "altitude";
}

// Metres due north of p along its meridian, as the distance measure counts them.
static GeoPoint North(const GeoPoint& p, double metres)
{
    GeoPoint q = p;
    q.Latitude += metres / 111120.0 / 57.29577951471995;
    return q;
}

struct TravelCase {
    int32_t MinDistance;  // metres, as stored
    int32_t Side;
    double Distance;      // metres from the anchor to the aircraft
    double Aside;         // metres to the right of the pass heading, expected
};

TEST_F(Placement, TravellingSlidesAsideWhenTheAircraftIsNear)
{
    // Minimum distance, side, distance; expected metres to the right.
    const TravelCase cases[] = {
        {50, -1, 20, -30}, {50, -1, 50, 0}, {50, -1, 60, 0}, {50, -1, 0, -50},
        {50, +1, 10, 40},
        {-50, +1, 20, -70}, {-50, +1, 50, -100}, {-50, +1, 50.5, 0}, {-50, -1, 0, 50},
    };
    const GeoPoint anchor = {0.7, -0.3, 2500.0};
    for (const TravelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.MinDistance << " side " << c.Side << " d " << c.Distance);
        FlyBy.PassAnchor = anchor;
        FlyBy.PassHeading = 90.0;  // eastbound: right is south
        FlyBy.PassSide = c.Side;
        Settings.FlyByMinDistance = c.MinDistance;
        Aircraft.Position = North(anchor, c.Distance);
        FlyBy_UpdateTravelling();

        const HostSideWords written = Fixture_Viewpoint();
        Fixture_Reset();
        const GeoPoint expected = Offset(anchor, 0.0, -c.Aside, anchor.Altitude);
        Camera_WritePosition(&expected);
        ExpectSameViewpoint(Fixture_Viewpoint(), written);
    }
}

TEST_F(Placement, TravellingKeepsTheSidewaysDirectionOfThePassStart)
{
    Aircraft.Heading = 0.0;
    FlyBy.PassSide = +1;
    FlyBy.LeadDistance = 500;
    Settings.FlyByTravelling = 1;
    FlyBy_StartPass();
    const GeoPoint anchor = FlyBy.PassAnchor;

    Aircraft.Position = North(anchor, -20);
    Aircraft.Heading = 135.0;  // the aircraft turns; the slide does not
    FlyBy_UpdateTravelling();
    const HostSideWords written = Fixture_Viewpoint();

    const GeoPoint expected = Offset(anchor, 30.0, 0.0, anchor.Altitude);
    Camera_WritePosition(&expected);
    ExpectSameViewpoint(Fixture_Viewpoint(), written);
    EXPECT_EQ(anchor.Latitude, FlyBy.PassAnchor.Latitude) << "travelling never moves the anchor";
    EXPECT_EQ(anchor.Longitude, FlyBy.PassAnchor.Longitude) << "travelling never moves the anchor";
}
