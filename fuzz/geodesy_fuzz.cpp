// Fuzzes the geodesy with arbitrary doubles: the offset conversion and the great-circle
// distance. Any input must pass the sanitizers; inputs in the documented ranges must give
// results in the documented ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "geo/geodesy.h"

static const double PI = 3.141592653589793;
static const double HALF_PI = 1.5707963267948966;
static const double TWO_PI = 6.283185307179586;
// Half the circumference on the distance's sphere: pi radians at 57.29577951471995 degrees
// per radian and 60 * 1852 metres per degree.
static const double MAX_DISTANCE = PI * 57.29577951471995 * 60.0 * 1852.0;  // metres
static const double RANGE_SLACK = 1e-12;  // radians of rounding allowed at a range's ends

static bool InLatitudeRange(double latitude)
{
    return latitude >= -HALF_PI && latitude <= HALF_PI;
}

static bool InLongitudeRange(double longitude)
{
    return longitude >= -TWO_PI && longitude <= PI;
}

static bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

static void CheckOffset(const GeoPoint& base, LocalOffset offset)
{
    GeoPoint out;
    Geo_OffsetToPosition(&base, &offset, &out);
    FUZZ_REQUIRE(out.Altitude == 0.0);

    // The offset's Y is replaced by the earth's radius: it never shows in the result.
    LocalOffset lifted = offset;
    lifted.Y = offset.Y == 0.0 ? 1e300 : 0.0;
    GeoPoint again;
    Geo_OffsetToPosition(&base, &lifted, &again);
    FUZZ_REQUIRE(SameBits(out.Latitude, again.Latitude) && SameBits(out.Longitude, again.Longitude));

    const bool finite = std::isfinite(base.Latitude) && std::isfinite(base.Longitude) &&
                        std::isfinite(offset.X) && std::isfinite(offset.Z);
    if (!finite || std::isnan(out.Latitude) || std::isnan(out.Longitude))
        return;
    FUZZ_REQUIRE(out.Longitude >= -TWO_PI - RANGE_SLACK && out.Longitude <= RANGE_SLACK);
    FUZZ_REQUIRE(out.Latitude >= -HALF_PI - RANGE_SLACK && out.Latitude <= HALF_PI + RANGE_SLACK);
}

static void CheckDistance(const GeoPoint& from, const GeoPoint& to)
{
    double distance;
    double bearing;
    Geo_DistanceBearing(&from, &to, &distance, &bearing);

    const bool inRange = InLatitudeRange(from.Latitude) && InLatitudeRange(to.Latitude) &&
                         InLongitudeRange(from.Longitude) && InLongitudeRange(to.Longitude);
    if (!inRange)
        return;
    FUZZ_REQUIRE(distance >= 0.0 && distance <= MAX_DISTANCE);
    FUZZ_REQUIRE(std::isnan(bearing) || (bearing >= 0.0 && bearing <= 360.0));

    Geo_DistanceBearing(&from, &from, &distance, &bearing);
    FUZZ_REQUIRE(distance == 0.0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in = {data, size};
    GeoPoint a = {0.0, 0.0, 0.0};
    GeoPoint b = {0.0, 0.0, 0.0};
    LocalOffset offset;
    a.Latitude = Fuzz_Value<double>(&in);
    a.Longitude = Fuzz_Value<double>(&in);
    offset.X = Fuzz_Value<double>(&in);
    offset.Y = Fuzz_Value<double>(&in);
    offset.Z = Fuzz_Value<double>(&in);
    b.Latitude = Fuzz_Value<double>(&in);
    b.Longitude = Fuzz_Value<double>(&in);

    CheckOffset(a, offset);
    CheckDistance(a, b);
    return 0;
}
