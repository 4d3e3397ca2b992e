// Where the viewpoint goes: the offset of a pass start and the sideways slide of travelling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "flyby/flyby.h"
#include "flyby/placement.h"
#include "flyby/state.h"
#include "tests/fixture/fixture.h"

static const double PI = 3.141592653589793;
static const double RADIANS_PER_DEGREE = 0.01745329251944;  // the module's factor (geo/units.h's figure)

// The sphere on which an offset is laid (geo/geodesy.h), and the one on which a distance is
// measured: 111120 m to the degree of arc (60 nautical miles of 1852 m) and 180 / 3.1415926535
// degrees to the radian, worked out by hand as 111120 * 57.295779514719953 = 6366707.0197 m.
static const double OFFSET_RADIUS = 6367310.0;
static const double MEASURE_RADIUS = 6366707.019675681;

static void ExpectSamePoint(const GeoPoint& expected, const GeoPoint& actual)
{
    EXPECT_NEAR(expected.Latitude, actual.Latitude, 1e-13) << "latitude";
    EXPECT_NEAR(0.0, std::remainder(actual.Longitude - expected.Longitude, 2 * PI), 1e-13)
        << "longitude, either form: " << expected.Longitude << " expected, " << actual.Longitude << " placed";
    EXPECT_NEAR(expected.Altitude, actual.Altitude, 1e-9) << "altitude";
}

// The point `east` and `north` metres from base on the plane that touches the offsets' sphere
// at base, seen from the sphere's centre: an arc of atan(d / R) along the course
// atan2(east, north), placed by the spherical law of cosines and the four-part formula (the
// module turns a vector through the earth-centred frame instead). At `altitude` feet.
static GeoPoint TangentPoint(const GeoPoint& base, double east, double north, double altitude)
{
    const double arc = std::atan(std::hypot(east, north) / OFFSET_RADIUS);
    const double course = std::atan2(east, north);
    const double sinBase = std::sin(base.Latitude), cosBase = std::cos(base.Latitude);
    const double latitude = std::asin(sinBase * std::cos(arc) + cosBase * std::sin(arc) * std::cos(course));
    const double longitude = base.Longitude + std::atan2(std::sin(course) * std::sin(arc) * cosBase,
                                                         std::cos(arc) - sinBase * std::sin(latitude));
    return GeoPoint{latitude, longitude, altitude};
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
        ExpectSamePoint(TangentPoint(Aircraft.Position, c.East, c.North, Aircraft.Position.Altitude + c.Climb),
                        FlyBy.PassAnchor);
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

// The viewpoint fields as the host reads them, against the point they should hold (within
// 0.05 units of the fields: 5 cm of latitude, under 0.5 mm of longitude) and the altitude word
// worked out by hand. The integer words are the scaled values truncated toward zero, modulo
// 2^32; the fraction words the fraction of their magnitude, times 2^32 - 1 (the host side's
// statement of them). A latitude takes its sign from its integer word, which these tests keep
// away from 0; a longitude is always in the module's -2pi..0 form, its fraction to the west.
static void ExpectViewpointAt(const GeoPoint& expected, uint16_t altitudeWord, const HostSideWords& actual)
{
    const double latitudeFraction = actual.LatitudeFraction / HOSTSIDE_FRACTION_WORD_SCALE;
    const double latitude = actual.LatitudeInteger < 0 ? actual.LatitudeInteger - latitudeFraction
                                                       : actual.LatitudeInteger + latitudeFraction;
    const double longitude = actual.LongitudeInteger - actual.LongitudeFraction / HOSTSIDE_FRACTION_WORD_SCALE;
    EXPECT_NEAR(expected.Latitude / (PI / 2) * HOSTSIDE_LATITUDE_UNITS_PER_QUARTER_CIRCLE, latitude, 0.05)
        << "latitude units";
    const double longitudeUnits = expected.Longitude / PI * HOSTSIDE_LONGITUDE_UNITS_PER_HALF_CIRCLE;
    EXPECT_NEAR(0.0, std::remainder(longitude - longitudeUnits, 2 * HOSTSIDE_LONGITUDE_UNITS_PER_HALF_CIRCLE), 0.05)
        << "longitude units: " << longitudeUnits << " expected, " << longitude << " written";
    EXPECT_EQ(altitudeWord, actual.AltitudeMetres) << "altitude";
}

// Metres due north of p along its meridian, as the distance measure counts them.
static GeoPoint North(const GeoPoint& p, double metres)
{
    GeoPoint q = p;
    q.Latitude += metres / MEASURE_RADIUS;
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
        Fixture_Reset();  // the fields filled again: each case writes its own
        FlyBy.PassAnchor = anchor;
        FlyBy.PassHeading = 90.0;  // eastbound: right is south
        FlyBy.PassSide = c.Side;
        Settings.FlyByMinDistance = c.MinDistance;
        Aircraft.Position = North(anchor, c.Distance);
        FlyBy_UpdateTravelling();

        // Right of an eastbound pass is south; 2500 ft is 762.0 m.
        ExpectViewpointAt(TangentPoint(anchor, 0.0, -c.Aside, anchor.Altitude), 762, Fixture_Viewpoint());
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
    ExpectSamePoint(TangentPoint(Aircraft.Position, 0.0, 500.0, 2000.0), anchor);

    Aircraft.Position = North(anchor, -20);
    Aircraft.Heading = 135.0;  // the aircraft turns; the slide does not
    FlyBy_UpdateTravelling();

    // 30 m right of a northbound pass: east. 2000 ft is 609.6 m.
    ExpectViewpointAt(TangentPoint(anchor, 30.0, 0.0, anchor.Altitude), 609, Fixture_Viewpoint());
    EXPECT_EQ(anchor.Latitude, FlyBy.PassAnchor.Latitude) << "travelling never moves the anchor";
    EXPECT_EQ(anchor.Longitude, FlyBy.PassAnchor.Longitude) << "travelling never moves the anchor";
}

// Every setting at the ends of its 32-bit range, on a tick that starts a pass and then on the
// next tick, while the others keep their defaults and travelling is on. The aircraft stands
// still (speed 0) at 2000 ft heading north, so the lead is the minimum distance; before the
// second tick it is put 20 m short of the pass's anchor.
enum SecondTick { SLIDES, NEW_PASS, WRITES_NOTHING };
struct EndCase {
    const char* Name;
    int32_t FlyBySettings::*Setting;
    int32_t Value;
    bool Active;        // false: nothing is looked up or written at all
    double Lead;        // metres ahead at the pass start
    int32_t Side;       // the pass's side: +1 right, -1 left, 0 none chosen yet
    double East;        // metres aside (east: right of north) at the pass start
    double Altitude;    // feet, the pass's
    uint16_t Word;      // the altitude field for it: trunc(feet * 0.3048) modulo 65536
    SecondTick Second;
    double Aside;       // metres to the right of the anchor (a new pass's) after the next tick
};

TEST_F(Placement, EverySettingAtTheEndsOfItsRange)
{
    const int32_t LOWEST = INT32_MIN;
    const int32_t HIGHEST = INT32_MAX;
    // Distances are measured on MEASURE_RADIUS, 603 m less than the offsets' sphere: a new
    // pass's anchor 50 m ahead on the tangent plane is an arc of atan(50 / 6367310), which is
    // 50 / 6367310 less 1.6e-16, and measures 50 * 6366707.0197 / 6367310 = 49.9952650 m; the
    // slide takes the 4.73497 mm short of 50 m.
    const double shortfall = 0.00473497;
    // The altitude fields, by hand: 2000 ft = 609.6 m; 1999 ft = 609.2952 m; -2147481648 ft =
    // -654552406.3104 m, -654552406 = -9988 * 65536 + 21162; 2147485647 ft = 654553625.2056 m,
    // 654553625 = 9987 * 65536 + 45593.
    const double BELOW = 2000.0 + LOWEST;   // -2147481648 ft
    const double ABOVE = 2000.0 + HIGHEST;  // 2147485647 ft
    const EndCase cases[] = {
        // name, setting, value, active, lead, side, east, altitude, word; the next tick, aside
        {"active", &FlyBySettings::FlyByActive, LOWEST, true, 50, +1, 0, 2000, 609, SLIDES, 30},
        {"active", &FlyBySettings::FlyByActive, -1, true, 50, +1, 0, 2000, 609, SLIDES, 30},
        {"active", &FlyBySettings::FlyByActive, 0, false, 0, 0, 0, 0, 0, WRITES_NOTHING, 0},
        {"active", &FlyBySettings::FlyByActive, HIGHEST, true, 50, +1, 0, 2000, 609, SLIDES, 30},
        // A duration of 0 or below starts a pass on every tick, and a new pass anchors 50 m
        // ahead of the aircraft again.
        {"duration", &FlyBySettings::FlyByDuration, LOWEST, true, 50, +1, 0, 2000, 609, NEW_PASS, shortfall},
        {"duration", &FlyBySettings::FlyByDuration, -1, true, 50, +1, 0, 2000, 609, NEW_PASS, shortfall},
        {"duration", &FlyBySettings::FlyByDuration, 0, true, 50, +1, 0, 2000, 609, NEW_PASS, shortfall},
        {"duration", &FlyBySettings::FlyByDuration, HIGHEST, true, 50, +1, 0, 2000, 609, SLIDES, 30},
        {"relative altitude", &FlyBySettings::FlyByRelAltitude, LOWEST, true, 50, +1, 0, BELOW, 21162, SLIDES, 30},
        {"relative altitude", &FlyBySettings::FlyByRelAltitude, -1, true, 50, +1, 0, 1999, 609, SLIDES, 30},
        {"relative altitude", &FlyBySettings::FlyByRelAltitude, HIGHEST, true, 50, +1, 0, ABOVE, 45593, SLIDES, 30},
        // The plain 32-bit absolute value of -2147483648 is itself: below any distance, so the
        // viewpoint stays on the anchor, where the double's absolute value would throw it
        // 2147483668 m aside.
        {"minimum distance", &FlyBySettings::FlyByMinDistance, LOWEST, true, 0, +1, 0, 2000, 609, SLIDES, 0},
        {"minimum distance", &FlyBySettings::FlyByMinDistance, -1, true, 0, +1, 0, 2000, 609, SLIDES, 0},
        {"minimum distance", &FlyBySettings::FlyByMinDistance, 0, true, 0, +1, 0, 2000, 609, SLIDES, 0},
        // An anchor 2147483647 m ahead on the tangent plane: 89.8 degrees of arc, over the pole.
        {"minimum distance", &FlyBySettings::FlyByMinDistance, HIGHEST, true, HIGHEST, +1, 0, 2000, 609, SLIDES,
         HIGHEST - 20.0},
        // Outside 0..2 the side stays as it was: none yet, so no slide.
        {"placement", &FlyBySettings::FlyByCameraPlacement, LOWEST, true, 50, 0, 0, 2000, 609, SLIDES, 0},
        {"placement", &FlyBySettings::FlyByCameraPlacement, -1, true, 50, 0, 0, 2000, 609, SLIDES, 0},
        {"placement", &FlyBySettings::FlyByCameraPlacement, HIGHEST, true, 50, 0, 0, 2000, 609, SLIDES, 0},
        {"travelling", &FlyBySettings::FlyByTravelling, LOWEST, true, 50, +1, 0, 2000, 609, SLIDES, 30},
        {"travelling", &FlyBySettings::FlyByTravelling, -1, true, 50, +1, 0, 2000, 609, SLIDES, 30},
        // Not travelling: a tenth of the lead to the right.
        {"travelling", &FlyBySettings::FlyByTravelling, 0, true, 50, +1, 5, 2000, 609, WRITES_NOTHING, 0},
        {"travelling", &FlyBySettings::FlyByTravelling, HIGHEST, true, 50, +1, 0, 2000, 609, SLIDES, 30},
    };
    const GeoPoint start = {0.7, -0.3, 2000.0};
    for (const EndCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Name << " " << c.Value);
        Fixture_Reset();
        Settings.FlyByTravelling = 1;
        Settings.*c.Setting = c.Value;
        Fixture_SetAircraft(start, 0.0, 0.0, 0.0);  // heading north
        Fixture_TickAfter(55);
        if (!c.Active) {
            EXPECT_TRUE(Fixture_FieldsUntouched());
            EXPECT_TRUE(Script.Lookups.empty());
            continue;
        }
        EXPECT_EQ(c.Lead, FlyBy.LeadDistance);
        EXPECT_EQ(c.Side, FlyBy.PassSide);

        // The pass start. (Travelling's own step follows on the same tick and writes the
        // fields last.)
        const GeoPoint anchor = TangentPoint(start, c.East, c.Lead, c.Altitude);
        ExpectSamePoint(anchor, FlyBy.PassAnchor);
        if (Settings.FlyByTravelling == 0)
            ExpectViewpointAt(anchor, c.Word, Fixture_Viewpoint());

        // Back to the flight, 20 m short of the anchor.
        uint8_t fieldsAtStart[HOSTSIDE_VIEWPOINT_BYTES];
        std::memcpy(fieldsAtStart, FixtureFields, sizeof fieldsAtStart);
        const GeoPoint aircraft = North(anchor, -20.0);
        Fixture_SetAircraft(aircraft, 0.0, 0.0, 0.0);
        Fixture_TickAfter(55);
        if (c.Second == WRITES_NOTHING) {
            EXPECT_EQ(0, std::memcmp(fieldsAtStart, FixtureFields, sizeof fieldsAtStart));
            continue;
        }
        const GeoPoint nextAnchor = c.Second == NEW_PASS ? TangentPoint(aircraft, 0.0, c.Lead, c.Altitude) : anchor;
        ExpectSamePoint(nextAnchor, FlyBy.PassAnchor);
        SCOPED_TRACE("the next tick");
        ExpectViewpointAt(TangentPoint(nextAnchor, c.Aside, 0.0, c.Altitude), c.Word, Fixture_Viewpoint());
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
        // 30 m to the right of heading h: east 30 cos h, north -30 sin h; 2000 ft is 609.6 m.
        const double right = heading * RADIANS_PER_DEGREE;
        ExpectViewpointAt(TangentPoint(anchor, 30.0 * std::cos(right), -30.0 * std::sin(right), anchor.Altitude), 609,
                          Fixture_Viewpoint());
    }
}
