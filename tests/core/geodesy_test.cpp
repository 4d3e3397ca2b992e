// Geodesy: rotations, the offset-to-position conversion, distance and bearing.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

#include "geo/geodesy.h"

static const double PI = 3.141592653589793;
static const double TWO_PI = 6.283185307179586;

TEST(GeoRotate, ByZeroAndQuarterTurn)
{
    LocalOffset v = {1.5, -2.5, 3.5};
    Geo_RotateX(&v, 0.0);
    Geo_RotateY(&v, 0.0);
    EXPECT_EQ(1.5, v.X);
    EXPECT_EQ(-2.5, v.Y);
    EXPECT_EQ(3.5, v.Z);

    LocalOffset up = {0.0, 1.0, 0.0};
    Geo_RotateX(&up, PI / 2);
    EXPECT_NEAR(0.0, up.X, 1e-16);
    EXPECT_NEAR(0.0, up.Y, 1e-16);
    EXPECT_NEAR(1.0, up.Z, 1e-16);

    LocalOffset forward = {0.0, 0.0, 1.0};
    Geo_RotateY(&forward, PI / 2);
    EXPECT_NEAR(1.0, forward.X, 1e-16);
    EXPECT_NEAR(0.0, forward.Y, 1e-16);
    EXPECT_NEAR(0.0, forward.Z, 1e-16);
}

// The rotations' sines and cosines are the C library's sincos bit for bit, on the 32-bit build
// too, where they are the geodesy's own x87 code: angles of 2^63 and more (which fsincos refuses
// and the code reduces first), infinities and not-a-number included. A unit vector along y
// turned about x comes out as (0, cos, sin).
TEST(GeoRotate, SinesAndCosinesAreTheLibrarysSincos)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double angles[] = {0.0, -0.0, 5e-324, 0.5, -PI / 2, PI, 1e10, 9.2233720368547748e18 /* 2^63 */,
                             -1e19, 1e22, 1e300, std::numeric_limits<double>::max(), inf, -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    for (double angle : angles) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << angle);
        volatile double held = angle;  // worked out at run time, as the geodesy does
        double sine;
        double cosine;
        sincos(held, &sine, &cosine);  // the C library's (glibc and MinGW both have it)
        LocalOffset v = {0.0, 1.0, 0.0};
        Geo_RotateX(&v, held);
        if (std::isnan(cosine)) {
            EXPECT_TRUE(std::isnan(v.Y) && std::isnan(v.Z));
            continue;
        }
        EXPECT_EQ(cosine, v.Y);
        EXPECT_EQ(sine, v.Z);
    }
}

// Both rotations must use the old components for both new ones.
TEST(GeoRotate, UsesOldComponentsForBoth)
{
    LocalOffset v = {0.0, 0.0, 1000.0};
    const double pitch = 10 * 0.01745329251944;
    Geo_RotateX(&v, pitch);
    EXPECT_NEAR(-173.648, v.Y, 1e-3);
    EXPECT_NEAR(984.808, v.Z, 1e-3);

    LocalOffset right = {1000.0, 0.0, 0.0};
    Geo_RotateY(&right, PI / 2);
    EXPECT_NEAR(0.0, right.X, 1e-12);
    EXPECT_NEAR(-1000.0, right.Z, 1e-12);
}

TEST(GeoAngle, ZeroAndNotANumberDifferencesCountAsZero)
{
    const LocalOffset origin = {0.0, 0.0, 0.0};
    const double n = std::numeric_limits<double>::quiet_NaN();
    const LocalOffset nan = {n, n, n};
    EXPECT_EQ(0.0, Geo_AngleYZ(&origin, &origin));
    EXPECT_EQ(0.0, Geo_AngleYZ(&origin, &nan));
    EXPECT_EQ(0.0, Geo_AngleXZ(&origin, &origin));
    EXPECT_EQ(0.0, Geo_AngleXZ(&origin, &nan));

    // dz = 0, dx = -1: atan2(0, -1) + pi/2 = 3pi/2, the arguments in that order.
    const LocalOffset east = {1.0, 0.0, 0.0};
    EXPECT_DOUBLE_EQ(4.71238898038469, Geo_AngleXZ(&origin, &east));
    // dz = -1: atan2(dx, dz) + pi = atan2(0, -1) + pi = 2pi.
    const LocalOffset north = {0.0, 0.0, 1.0};
    EXPECT_DOUBLE_EQ(6.283185307179586, Geo_AngleXZ(&origin, &north));
    // dy = -1, dz = -2: atan2(-2, -1) + pi/2 = atan(2) - pi/2.
    const LocalOffset up = {0.0, 1.0, 2.0};
    EXPECT_DOUBLE_EQ(-0.4636476090008061, Geo_AngleYZ(&origin, &up));
}

struct OffsetCase {
    double BaseLatitude, BaseLongitude;  // radians
    double X, Y, Z;                      // metres east, up, north
    double Latitude, Longitude;          // radians, expected
    double Tolerance;                    // radians
};
static void PrintTo(const OffsetCase& c, std::ostream* os)
{
    *os << "base (" << c.BaseLatitude << ", " << c.BaseLongitude << ") offset (" << c.X << ", " << c.Y << ", " << c.Z << ")";
}

class GeoOffsetToPosition : public testing::TestWithParam<OffsetCase> {};

TEST_P(GeoOffsetToPosition, GivesThePoint)
{
    const OffsetCase& c = GetParam();
    const GeoPoint base = {c.BaseLatitude, c.BaseLongitude, 1234.0};
    const LocalOffset offset = {c.X, c.Y, c.Z};
    GeoPoint out = {9.0, 9.0, 9.0};
    Geo_OffsetToPosition(&base, &offset, &out);
    EXPECT_NEAR(c.Latitude, out.Latitude, c.Tolerance);
    EXPECT_NEAR(c.Longitude, out.Longitude, c.Tolerance);
    EXPECT_EQ(0.0, out.Altitude);
}

// Base, offset, expected position, tolerance. East longitudes come out 2pi lower.
INSTANTIATE_TEST_SUITE_P(Cases, GeoOffsetToPosition, testing::Values(
    OffsetCase{0.5, 0.2, 0, 0, 0, 0.5, 0.2 - TWO_PI, 1e-15},
    OffsetCase{0.5, -0.2, 0, 0, 0, 0.5, -0.2, 1e-15},
    OffsetCase{0.5, -0.2, 0, 5000.0, 0, 0.5, -0.2, 1e-15},  // Y plays no part
    OffsetCase{0.0, -0.5, 0, 0, 1000.0, 0.00015705219186410, -0.5, 1e-15},
    OffsetCase{0.0, 0.2, 1000.0, 0, 0, 0.0, 0.2 + std::atan(1000 / 6367310.0) - TWO_PI, 1e-14},
    OffsetCase{0.0, 0.2, 1000.0, -77.0, 0, 0.0, 0.2 + std::atan(1000 / 6367310.0) - TWO_PI, 1e-14}));

// A point on the earth's axis comes out of the last turn with z of -0 or a rounding's
// negative; its latitude must still be that of the pole it is at, not one past it.
TEST(GeoOffsetToPosition, PointsOnTheAxisStayAtTheirPole)
{
    // Base, offset east and north, latitude expected.
    const struct { double Latitude, Longitude, X, Z, Expected; } cases[] = {
        {PI / 2, 0.3, 0, 0, PI / 2},
        {-PI / 2, -1.1, 0, 0, -PI / 2},
        {PI / 2 - 1e-9, 0.3, 0, 1e-3, PI / 2},
        {1e-300, PI, 2e155, 0, 0.0},   // the tangent-plane point at infinity, due east
        {0.4, 0.2, 0, 1e300, PI / 2 - 0.4},  // at infinity due north: a quarter turn on, over the pole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "base (" << c.Latitude << ", " << c.Longitude << ") offset (" << c.X
                                        << ", " << c.Z << ")");
        const GeoPoint base = {c.Latitude, c.Longitude, 0.0};
        const LocalOffset offset = {c.X, 0.0, c.Z};
        GeoPoint out;
        Geo_OffsetToPosition(&base, &offset, &out);
        EXPECT_NEAR(c.Expected, out.Latitude, 1e-6);
    }
}

struct DistanceCase {
    double FromLatitude, FromLongitude, ToLatitude, ToLongitude;  // radians
    double Distance, DistanceTolerance;                           // metres
    double Bearing, BearingTolerance;                             // degrees; not a number: not checked
};
static void PrintTo(const DistanceCase& c, std::ostream* os)
{
    *os << "(" << c.FromLatitude << ", " << c.FromLongitude << ") to (" << c.ToLatitude << ", " << c.ToLongitude << ")";
}

class GeoDistanceBearing : public testing::TestWithParam<DistanceCase> {};

TEST_P(GeoDistanceBearing, Measures)
{
    const DistanceCase& c = GetParam();
    const GeoPoint from = {c.FromLatitude, c.FromLongitude, 0.0};
    const GeoPoint to = {c.ToLatitude, c.ToLongitude, 0.0};
    double distance = -1.0;
    double bearing = -1.0;
    Geo_DistanceBearing(&from, &to, &distance, &bearing);
    EXPECT_NEAR(c.Distance, distance, c.DistanceTolerance);
    if (!std::isnan(c.Bearing)) {
        EXPECT_NEAR(c.Bearing, bearing, c.BearingTolerance);
    }
}

static const double ONE_DEGREE = 1.0 / 57.29577951308232;  // radians

// From, to, distance and tolerance, bearing and tolerance.
INSTANTIATE_TEST_SUITE_P(Cases, GeoDistanceBearing, testing::Values(
    // The degree constant is 180 / 3.1415926535, not 180 / pi.
    DistanceCase{0.0, 0.0, ONE_DEGREE, 0.0, 111120.000003, 1e-6, 0.0, 1e-6},
    DistanceCase{0.0, 0.0, 0.0, 0.001, 6366.707, 1e-3, 90.0000000026, 1e-10},
    DistanceCase{0.0, 0.0, 0.0, -0.001, 6366.707, 1e-3, 269.9999999974, 1e-10},
    DistanceCase{0.0, 3.1, 0.0, -3.1, 529616.479, 1e-3, 90.0000000026, 1e-10},  // antimeridian
    DistanceCase{0.5, 0.2 - TWO_PI, 0.5, 0.201, 5587.311, 1e-3, 89.986, 1e-3},   // -2pi form
    DistanceCase{0.0, 0.0, 0.0, PI, 0.0, 0.0, 0.0, 0.0}));                      // antipodes

// Due north or due south of each other, rounding puts the course's cosine a hair past 1 or
// -1 for these points (found by search: the first five with SSE arithmetic, the last three on
// the x87 unit at its default 64-bit precision): without the clamp the bearing would be no
// number.
TEST(GeoDistanceBearing, DueNorthAndDueSouthHaveABearing)
{
    const struct {
        double SouthLatitude, NorthLatitude, Longitude;  // radians
    } cases[] = {
        {-0.51080945728384408, -0.51004122768903215, -1.3333517351808735},
        {-1.1110320783970096, -1.1104251095207525, -2.9021965702540227},
        {-0.79705101104781551, -0.79691377947102948, 1.8250605253619425},
        {0.040090422653635098, 0.040929534888327707, 0.67583899557396743},
        {-1.4879285485194662, -1.487470846782192, -2.6214249700407617},
        {0.95709555345316932, 0.95768056276131475, -0.12076174199652089},
        {0.76447492904446546, 0.76464903714102606, 2.1536606952116459},
        {-1.5035477767265848, -1.5034563737907043, -0.81328775902584916},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.SouthLatitude << " to " << c.NorthLatitude);
        const GeoPoint south = {c.SouthLatitude, c.Longitude, 0.0};
        const GeoPoint north = {c.NorthLatitude, c.Longitude, 0.0};
        double distance = 0.0;
        double bearing = -1.0;
        Geo_DistanceBearing(&south, &north, &distance, &bearing);
        EXPECT_NEAR(0.0, bearing, 1e-3) << "northward";
        Geo_DistanceBearing(&north, &south, &distance, &bearing);
        EXPECT_NEAR(180.0, bearing, 1e-3) << "southward";
    }
}

// Identical points are answered before the cosine's clamp: 0 m, and no course.
TEST(GeoDistanceBearing, IdenticalPointsAreZeroMetresApart)
{
    // Points at which cos(lat)^2 + sin(lat)^2 rounds above 1.
    const double latitudes[] = {0.0, 0.3, 0.5, 0.7853981633974483, 1.2, -0.9};
    for (double latitude : latitudes) {
        SCOPED_TRACE(latitude);
        const GeoPoint p = {latitude, -1.0, 0.0};
        double distance = -1.0;
        double bearing = 0.0;
        Geo_DistanceBearing(&p, &p, &distance, &bearing);
        EXPECT_EQ(0.0, distance);
        EXPECT_TRUE(std::isnan(bearing));
    }
}

// Points some metres apart whose distance's cosine rounds a hair above 1, found by search:
// the first by the geodesy fuzzer, with SSE arithmetic (1.0000000000000002), the other two on
// the x87 unit at its default 64-bit precision. The clamp makes it 1, where acos would give no
// number; the points are not identical, so the identical points' shortcut does not answer.
// Either way round, on both builds: 0 m, and a course.
TEST(GeoDistanceBearing, ACosineRoundedAboveOneIsClamped)
{
    const struct {
        GeoPoint From, To;
    } cases[] = {
        {{0.1514447891555315, 0.29194838675059342, 0.0}, {0.15144478746515522, 0.2919483848440747, 0.0}},
        {{-0.57182094046344456, -2.8883144318157217, 0.0}, {-0.5718209414984271, -2.8883144337006321, 0.0}},
        {{1.1180114984820253, -1.0246491756323246, 0.0}, {1.1180114989207697, -1.0246491759159937, 0.0}},
    };
    for (const auto& c : cases) {
        for (bool forward : {true, false}) {
            SCOPED_TRACE(testing::Message() << std::setprecision(17) << "(" << c.From.Latitude << ", "
                                            << c.From.Longitude << ") " << (forward ? "there" : "back"));
            double distance = -1.0;
            double bearing = -1.0;
            Geo_DistanceBearing(forward ? &c.From : &c.To, forward ? &c.To : &c.From, &distance, &bearing);
            EXPECT_EQ(0.0, distance);
            EXPECT_TRUE(bearing >= 0.0 && bearing <= 360.0) << "a course: " << bearing;
        }
    }
}
