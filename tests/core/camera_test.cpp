// The camera output: scales, word pairs, the 16-bit altitude store and the cases in which
// nothing may be written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>

#include "flyby/camera.h"
#include "flyby/camera_words.h"
#include "tests/fixture/fixture.h"

struct WordCase {
    double Scaled;
    uint32_t Integer;   // two's complement
    uint32_t Fraction;
};

static void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << std::setprecision(17) << c.Scaled;
}

class CameraWords : public testing::TestWithParam<WordCase> {};

TEST_P(CameraWords, SignAndMagnitude)
{
    const WordCase& c = GetParam();
    EXPECT_EQ(c.Integer, Camera_IntegerWord(c.Scaled)) << "scaled " << c.Scaled;
    EXPECT_EQ(c.Fraction, Camera_FractionWord(c.Scaled)) << "scaled " << c.Scaled;
}

// Scaled value, integer word, fraction word.
INSTANTIATE_TEST_SUITE_P(Cases, CameraWords, testing::Values(
    WordCase{-1234.25, static_cast<uint32_t>(-1234), 1073741823u},
    WordCase{1234.25, 1234u, 1073741823u},
    WordCase{-136713055.25, static_cast<uint32_t>(-136713055), 1073741823u},  // a west longitude
    WordCase{-4158254240.75, 136713056u, 3221225471u},                        // an east one, -2pi form
    WordCase{2147483648.0, 0x80000000u, 0u},
    WordCase{0.5, 0u, 2147483647u},                                           // 2^32 - 1 multiplier
    WordCase{-0.999999999, 0u, 4294967290u},
    WordCase{1e300, 0u, 0u},                                                  // huge: wraps, no fault
    WordCase{-1e300, 0u, 0u},
    WordCase{4294967296.0 * 3 + 7.5, 7u, 2147483647u}));

TEST(CameraAltitudeWord, WrapsModulo65536)
{
    // Metres, word.
    const struct { double Metres; uint16_t Word; } cases[] = {
        {304.8, 304}, {-3.048, 0xFFFD}, {76200.0, 10664}, {-0.9, 0}, {65535.9, 65535},
        {65536.0, 0}, {-65536.5, 0}, {1e300, 0}, {-1e17, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Word, Camera_AltitudeWord(c.Metres)) << "metres " << c.Metres;
}

class CameraWrite : public testing::Test {
protected:
    void SetUp() override { Fixture_Reset(); }
};

struct PositionCase {
    double Latitude, Longitude, Altitude;  // radians, radians, feet
    int32_t LatitudeInteger;
    uint32_t LatitudeFraction;
    int32_t LongitudeInteger;
    uint32_t LongitudeFraction;
    uint16_t AltitudeMetres;
};

TEST_F(CameraWrite, EncodesEachField)
{
    // Position; the five fields as written.
    const PositionCase cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0.7853981633974483, 0, 1000, 5000850, 0, 0, 0, 304},
        {-0.7853981633974483, 0, -10, -5000850, 0, 0, 0, 0xFFFD},
        {0, 0, 250000, 0, 0, 0, 0, 10664},
        {0, -1.5707963267948966, 0, 0, 0, -1073741824, 0, 0},
        {0, -4.71238898038469, 0, 0, 0, 1073741824, 0, 0},  // 90 east in the -2pi form
        {0, 1.5707963267948966, 0, 0, 0, 1073741824, 0, 0},
        {0, -6.283185307179586, 0, 0, 0, 0, 0, 0},
        {0, 3.141592653589793, 0, 0, 0, INT32_MIN, 0, 0},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "lat " << c.Latitude << " lon " << c.Longitude << " alt " << c.Altitude);
        const GeoPoint p = {c.Latitude, c.Longitude, c.Altitude};
        Camera_WritePosition(&p);
        const HostSideWords v = Fixture_Viewpoint();
        EXPECT_EQ(c.LatitudeInteger, v.LatitudeInteger);
        EXPECT_EQ(c.LatitudeFraction, v.LatitudeFraction);
        EXPECT_EQ(c.LongitudeInteger, v.LongitudeInteger);
        EXPECT_EQ(c.LongitudeFraction, v.LongitudeFraction);
        EXPECT_EQ(c.AltitudeMetres, v.AltitudeMetres);
    }
}

TEST_F(CameraWrite, AltitudeStoreLeavesItsNeighboursAlone)
{
    const GeoPoint p = {0.1, -0.1, -1e9};
    Camera_WritePosition(&p);
    for (int i = 16; i < 20; ++i)
        EXPECT_EQ(HOSTSIDE_FILL_BYTE, FixtureFields[i]) << "byte " << i;
    for (size_t i = 22; i < HOSTSIDE_VIEWPOINT_BYTES; ++i)
        EXPECT_EQ(HOSTSIDE_FILL_BYTE, FixtureFields[i]) << "byte " << i;
}

TEST_F(CameraWrite, WritesNothingWithoutDestinations)
{
    CameraDestinations.LatitudeFraction = nullptr;
    const GeoPoint p = {0.5, 0.5, 500};
    Camera_WritePosition(&p);
    EXPECT_TRUE(Fixture_FieldsUntouched());
}

TEST_F(CameraWrite, WritesNothingWhereMemoryIsNotWritable)
{
    Script.Writable = false;
    const GeoPoint p = {0.5, 0.5, 500};
    Camera_WritePosition(&p);
    EXPECT_TRUE(Fixture_FieldsUntouched());
}

// The host's fields lie within 24 bytes: one question of the platform per write. Fields
// further apart than a page are asked for one by one, and a null one is never written.
TEST_F(CameraWrite, AsksOnceForFieldsThatLieTogether)
{
    const GeoPoint p = {0.5, 0.5, 500};
    Camera_WritePosition(&p);
    EXPECT_EQ(1, Script.WriteChecks);

    // The same fields, the latitude's integer word 8 KiB from the others.
    static uint32_t spread[2048];
    CameraDestinations = {&spread[0], &spread[2047], &spread[1], &spread[2], reinterpret_cast<volatile uint16_t*>(&spread[3])};
    Script.WriteChecks = 0;
    Camera_WritePosition(&p);
    EXPECT_EQ(5, Script.WriteChecks);
    EXPECT_EQ(static_cast<uint32_t>(Fixture_Viewpoint().LatitudeInteger), spread[2047]) << "written there";

    Fixture_Reset();
    CameraDestinations.AltitudeMetres = nullptr;
    Camera_WritePosition(&p);
    EXPECT_TRUE(Fixture_FieldsUntouched()) << "a null field, whatever the platform says";
}

// A field whose end runs past the top of the address space is no memory a store may go to:
// the platform is not even asked (it is told to refuse here, so that a question shows as a
// count and not as a store).
TEST_F(CameraWrite, NeverAsksForAFieldThatRunsPastTheTopOfTheAddressSpace)
{
    enum Field { LATITUDE_FRACTION, LATITUDE_INTEGER, LONGITUDE_FRACTION, LONGITUDE_INTEGER, ALTITUDE };
    const uintptr_t top = UINTPTR_MAX;
    const struct {
        const char* Name;
        Field Moved;    // the one field put at At; the others stay in the fixture's area
        uintptr_t At;
        int Checks;     // expected
    } cases[] = {
        {"latitude fraction ending 3 bytes below the top: asked", LATITUDE_FRACTION, top - 6, 1},
        {"latitude fraction ending at the top: its end wraps to 0", LATITUDE_FRACTION, top - 3, 0},
        {"latitude fraction, 2 bytes past the top", LATITUDE_FRACTION, top - 1, 0},
        {"latitude integer, its end at 0", LATITUDE_INTEGER, top - 3, 0},
        {"longitude fraction, 2 bytes past", LONGITUDE_FRACTION, top - 1, 0},
        {"longitude integer, 1 byte past", LONGITUDE_INTEGER, top - 2, 0},
        {"altitude, its end at 0", ALTITUDE, top - 1, 0},
        {"altitude, 1 byte past", ALTITUDE, top, 0},
    };
    const GeoPoint p = {0.5, 0.5, 500};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture_Reset();
        Script.Writable = false;
        CameraAddresses& d = CameraDestinations;
        volatile uint32_t* const word = reinterpret_cast<volatile uint32_t*>(c.At);
        switch (c.Moved) {
        case LATITUDE_FRACTION: d.LatitudeFraction = word; break;
        case LATITUDE_INTEGER: d.LatitudeInteger = word; break;
        case LONGITUDE_FRACTION: d.LongitudeFraction = word; break;
        case LONGITUDE_INTEGER: d.LongitudeInteger = word; break;
        case ALTITUDE: d.AltitudeMetres = reinterpret_cast<volatile uint16_t*>(c.At); break;
        }
        Camera_WritePosition(&p);
        EXPECT_EQ(c.Checks, Script.WriteChecks) << "questions of the platform";
        EXPECT_TRUE(Fixture_FieldsUntouched());
    }
}

TEST_F(CameraWrite, WritesNothingForValuesThatAreNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const GeoPoint cases[] = {
        {nan, 0, 0}, {0, nan, 0}, {0, 0, nan}, {inf, 0, 0}, {0, -inf, 0}, {0, 0, inf},
        {1e308, 0, 0},  // finite, but its scaled value is not
    };
    for (const GeoPoint& p : cases) {
        SCOPED_TRACE(testing::Message() << p.Latitude << " " << p.Longitude << " " << p.Altitude);
        Camera_WritePosition(&p);
        EXPECT_TRUE(Fixture_FieldsUntouched());
    }
}
