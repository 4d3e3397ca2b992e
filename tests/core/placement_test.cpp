// Where the viewpoint goes: the offset of a pass start and the sideways slide of travelling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "flyby/camera.h"
#include "flyby/flyby.h"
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
        // Pitched and eastbound: the pitch tilts the lead along the heading, the side stays level.
        {10, 90, +1, 1000, 0, 0, forward, -100, -drop * 0.5 * 3.28084},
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

// Every setting at the ends of its 32-bit range, on a tick that starts a pass and then on the
// next tick, while the others keep their defaults and travelling is on. The aircraft stands
// still (speed 0), so the lead is the minimum distance; before the second tick it is put 20 m
// short of the pass's anchor.
enum SecondTick { SLIDES, NEW_PASS, WRITES_NOTHING };
struct EndCase {
    const char* Name;
    int32_t FlyBySettings::*Setting;
    int32_t Value;
    bool Active;        // false: nothing is looked up or written at all
    double Lead;        // metres ahead at the pass start
    int32_t Side;       // the pass's side: +1 right, -1 left, 0 none chosen yet
    SecondTick Second;
    double Aside;       // metres to the right of the anchor (a new pass's) after the next tick
};

// The words that Camera_WritePosition gives for p, the fields left as they were.
static HostSideWords WordsOf(const GeoPoint& p)
{
    uint8_t fields[HOSTSIDE_VIEWPOINT_BYTES];
    std::memcpy(fields, FixtureFields, sizeof fields);
    Camera_WritePosition(&p);
    const HostSideWords words = Fixture_Viewpoint();
    std::memcpy(FixtureFields, fields, sizeof fields);
    return words;
}

TEST_F(Placement, EverySettingAtTheEndsOfItsRange)
{
    const int32_t LOWEST = INT32_MIN;
    const int32_t HIGHEST = INT32_MAX;
    // Distances are measured at 111120 m to the degree, a sphere 603 m smaller in radius than
    // the offsets' 6367310 m: a new pass's anchor 50 m ahead measures 4.7 mm short of 50 m, and
    // the slide takes the difference.
    const double shortfall = 50.0 * (1.0 - 111120.0 * 57.29577951471995 / 6367310.0);
    const EndCase cases[] = {
        {"active", &FlyBySettings::FlyByActive, LOWEST, true, 50, +1, SLIDES, 30},
        {"active", &FlyBySettings::FlyByActive, -1, true, 50, +1, SLIDES, 30},
        {"active", &FlyBySettings::FlyByActive, 0, false, 0, 0, WRITES_NOTHING, 0},
        {"active", &FlyBySettings::FlyByActive, HIGHEST, true, 50, +1, SLIDES, 30},
        // A duration of 0 or below starts a pass on every tick, and a new pass anchors 50 m
        // ahead of the aircraft again.
        {"duration", &FlyBySettings::FlyByDuration, LOWEST, true, 50, +1, NEW_PASS, shortfall},
        {"duration", &FlyBySettings::FlyByDuration, -1, true, 50, +1, NEW_PASS, shortfall},
        {"duration", &FlyBySettings::FlyByDuration, 0, true, 50, +1, NEW_PASS, shortfall},
        {"duration", &FlyBySettings::FlyByDuration, HIGHEST, true, 50, +1, SLIDES, 30},
        {"relative altitude", &FlyBySettings::FlyByRelAltitude, LOWEST, true, 50, +1, SLIDES, 30},
        {"relative altitude", &FlyBySettings::FlyByRelAltitude, -1, true, 50, +1, SLIDES, 30},
        {"relative altitude", &FlyBySettings::FlyByRelAltitude, HIGHEST, true, 50, +1, SLIDES, 30},
        // The plain 32-bit absolute value of -2147483648 is itself: below any distance, so the
        // viewpoint stays on the anchor, where the double's absolute value would throw it
        // 2147483668 m aside.
        {"minimum distance", &FlyBySettings::FlyByMinDistance, LOWEST, true, 0, +1, SLIDES, 0},
        {"minimum distance", &FlyBySettings::FlyByMinDistance, -1, true, 0, +1, SLIDES, 0},
        {"minimum distance", &FlyBySettings::FlyByMinDistance, 0, true, 0, +1, SLIDES, 0},
        {"minimum distance", &FlyBySettings::FlyByMinDistance, HIGHEST, true, HIGHEST, +1, SLIDES, HIGHEST - 20.0},
        // Outside 0..2 the side stays as it was: none yet, so no slide.
        {"placement", &FlyBySettings::FlyByCameraPlacement, LOWEST, true, 50, 0, SLIDES, 0},
        {"placement", &FlyBySettings::FlyByCameraPlacement, -1, true, 50, 0, SLIDES, 0},
        {"placement", &FlyBySettings::FlyByCameraPlacement, HIGHEST, true, 50, 0, SLIDES, 0},
        {"travelling", &FlyBySettings::FlyByTravelling, LOWEST, true, 50, +1, SLIDES, 30},
        {"travelling", &FlyBySettings::FlyByTravelling, -1, true, 50, +1, SLIDES, 30},
        {"travelling", &FlyBySettings::FlyByTravelling, 0, true, 50, +1, WRITES_NOTHING, 0},
        {"travelling", &FlyBySettings::FlyByTravelling, HIGHEST, true, 50, +1, SLIDES, 30},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Name << " " << c.Value);
        Fixture_Reset();
        Settings.FlyByTravelling = 1;
        Settings.*c.Setting = c.Value;
        Fixture_SetAircraft(GeoPoint{0.7, -0.3, 2000.0}, 0.0, 0.0, 0.0);  // heading north
        Fixture_TickAfter(55);
        if (!c.Active) {
            EXPECT_TRUE(Fixture_FieldsUntouched());
            EXPECT_TRUE(Script.Lookups.empty());
            continue;
        }
        EXPECT_EQ(c.Lead, FlyBy.LeadDistance);
        EXPECT_EQ(c.Side, FlyBy.PassSide);

        // The pass start: the lead ahead, a tenth of it aside unless travelling, at the
        // aircraft's altitude plus the relative altitude. (Travelling's own step follows on
        // the same tick and writes the fields last.)
        const double east = Settings.FlyByTravelling != 0 ? 0.0 : c.Lead / 10 * c.Side;
        const double altitude = Aircraft.Position.Altitude + Settings.FlyByRelAltitude;
        ExpectSamePoint(Offset(Aircraft.Position, east, c.Lead, altitude), FlyBy.PassAnchor);
        if (Settings.FlyByTravelling == 0)
            ExpectSameViewpoint(WordsOf(FlyBy.PassAnchor), Fixture_Viewpoint());

        // Back to the flight, 20 m short of the anchor.
        uint8_t fieldsAtStart[HOSTSIDE_VIEWPOINT_BYTES];
        std::memcpy(fieldsAtStart, FixtureFields, sizeof fieldsAtStart);
        const GeoPoint anchor = FlyBy.PassAnchor;
        Fixture_SetAircraft(North(anchor, -20.0), 0.0, 0.0, 0.0);
        Fixture_TickAfter(55);
        if (c.Second == WRITES_NOTHING) {
            EXPECT_EQ(0, std::memcmp(fieldsAtStart, FixtureFields, sizeof fieldsAtStart));
            continue;
        }
        if (c.Second == NEW_PASS)
            ExpectSamePoint(Offset(Aircraft.Position, 0.0, c.Lead, altitude), FlyBy.PassAnchor);
        else
            ExpectSamePoint(anchor, FlyBy.PassAnchor);
        const GeoPoint expected = Offset(FlyBy.PassAnchor, c.Aside, 0.0, FlyBy.PassAnchor.Altitude);
        SCOPED_TRACE("the next tick");
        ExpectSameViewpoint(WordsOf(expected), Fixture_Viewpoint());
    }
}

// Each pass slides square to its own heading: a pass started after a turn does not slide in
// the direction of the pass before it.
TEST_F(Placement, EachPassSlidesSquareToItsOwnHeading)
{
    FlyBy.PassSide = +1;
    FlyBy.LeadDistance = 500;
    Settings.FlyByTravelling = 1;
    const double headings[] = {0.0, 90.0, 225.0};  // degrees, one pass each, in this order
    for (double heading : headings) {
        SCOPED_TRACE(testing::Message() << "heading " << heading);
        Aircraft.Heading = heading;
        FlyBy_StartPass();
        const GeoPoint anchor = FlyBy.PassAnchor;
        Aircraft.Position = North(anchor, -20);  // 20 m from the anchor: 30 m to the right
        FlyBy_UpdateTravelling();
        const double right = heading * RADIANS_PER_DEGREE;
        const GeoPoint expected = Offset(anchor, 30.0 * std::cos(right), -30.0 * std::sin(right), anchor.Altitude);
        ExpectSameViewpoint(WordsOf(expected), Fixture_Viewpoint());
    }
}
