// The stand-in host's earth: great circles on the sphere.
//
// Positions are worked as unit vectors from the centre (x towards latitude 0 longitude 0, y
// towards longitude 90 east, z towards the north pole), so that nothing is singular at the
// poles or at the antimeridian; degrees are only what goes in and comes out.
#include "hostsim/flight/earth.h"

#include <cmath>

namespace {
struct Vec {
    double X, Y, Z;
};
}

static Vec Scaled(const Vec& v, double s)
{
    return Vec{v.X * s, v.Y * s, v.Z * s};
}

static Vec Sum(const Vec& a, const Vec& b)
{
    return Vec{a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}

static double Dot(const Vec& a, const Vec& b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

// The sines and cosines of a latitude and longitude (radians).
struct SinCos {
    double CosLat, SinLat, CosLon, SinLon;
};

static SinCos SinCosOf(double latitude, double longitude)
{
    return SinCos{std::cos(latitude), std::sin(latitude), std::cos(longitude), std::sin(longitude)};
}

// The point of a latitude and longitude, and the local east and north there. At a pole east
// and north are those of the meridian of the longitude.
static void Frame(const SinCos& at, Vec* point, Vec* east, Vec* north)
{
    *point = Vec{at.CosLat * at.CosLon, at.CosLat * at.SinLon, at.SinLat};
    *east = Vec{-at.SinLon, at.CosLon, 0.0};
    *north = Vec{-at.SinLat * at.CosLon, -at.SinLat * at.SinLon, at.CosLat};
}

static void Frame(double latitude, double longitude, Vec* point, Vec* east, Vec* north)
{
    Frame(SinCosOf(latitude, longitude), point, east, north);
}

double Earth_WrapLongitude(double degrees)
{
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

double Earth_HeadingChange(double from, double to)
{
    return std::fmod(to - from + 540.0, 360.0) - 180.0;
}

EastNorth Earth_Offset(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude)
{
    const double lat1 = fromLatitude * HOSTSIM_RADIANS_PER_DEGREE;
    const double lat2 = toLatitude * HOSTSIM_RADIANS_PER_DEGREE;
    const double dLon = Earth_WrapLongitude(toLongitude - fromLongitude) * HOSTSIM_RADIANS_PER_DEGREE;
    // The haversine form keeps its precision for points a metre apart, where the cosine of
    // the angle between them rounds to 1; the argument is clamped, as rounding can put it a
    // hair above 1 for points nearly opposite.
    // The sines and cosines are taken once for both: most of a long run's time is here.
    const SinCos from = SinCosOf(lat1, fromLongitude * HOSTSIM_RADIANS_PER_DEGREE);
    const SinCos to = SinCosOf(lat2, toLongitude * HOSTSIM_RADIANS_PER_DEGREE);
    const double sinHalfLat = std::sin((lat2 - lat1) * 0.5), sinHalfLon = std::sin(dLon * 0.5);
    const double h = std::fmin(1.0, sinHalfLat * sinHalfLat + from.CosLat * to.CosLat * sinHalfLon * sinHalfLon);
    // The angle as the arc tangent of its half's sine and cosine: the same as 2 asin(sqrt(h)),
    // with the C library's asin (many times the x87's own arc tangent under Wine) left out.
    const double metres = 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)) * EARTH_RADIUS_METRES;
    // The bearing from the components of `to` along the local east and north at `from`.
    Vec p1, east, north, p2, unused1, unused2;
    Frame(from, &p1, &east, &north);
    Frame(to, &p2, &unused1, &unused2);
    const double e = Dot(p2, east), n = Dot(p2, north);
    const double along = std::sqrt(e * e + n * n);  // of a unit vector: no overflow for hypot to avoid
    EastNorth offset = {0.0, 0.0};
    if (along > 0.0) {
        offset.East = metres * e / along;
        offset.North = metres * n / along;
    }
    return offset;
}

// The double a value is. On the x87 a sum is held wider than a double: 360 less a hair
// compares below 360 there and rounds to 360 when stored; a volatile store rounds it first.
static double Stored(double value)
{
    volatile double stored = value;
    return stored;
}

EarthPosition Earth_Travel(double latitude, double longitude, double heading, double metres)
{
    Vec point, east, north;
    Frame(latitude * HOSTSIM_RADIANS_PER_DEGREE, longitude * HOSTSIM_RADIANS_PER_DEGREE, &point, &east, &north);
    const double h = heading * HOSTSIM_RADIANS_PER_DEGREE;
    const Vec ahead = Sum(Scaled(north, std::cos(h)), Scaled(east, std::sin(h)));
    // Along the great circle through `point` and `ahead` by the angle the metres subtend.
    const double angle = metres / EARTH_RADIUS_METRES;
    const Vec to = Sum(Scaled(point, std::cos(angle)), Scaled(ahead, std::sin(angle)));
    const Vec toAhead = Sum(Scaled(ahead, std::cos(angle)), Scaled(point, -std::sin(angle)));

    EarthPosition position;
    const double lat = std::atan2(to.Z, std::hypot(to.X, to.Y));
    // On the axis itself the longitude is no number; the one flown from is kept.
    const double lon = to.X == 0.0 && to.Y == 0.0 ? longitude * HOSTSIM_RADIANS_PER_DEGREE : std::atan2(to.Y, to.X);
    Vec unused, eastThere, northThere;
    Frame(lat, lon, &unused, &eastThere, &northThere);
    position.Latitude = lat / HOSTSIM_RADIANS_PER_DEGREE;
    position.Longitude = Earth_WrapLongitude(lon / HOSTSIM_RADIANS_PER_DEGREE);
    double bearing = std::atan2(Dot(toAhead, eastThere), Dot(toAhead, northThere)) / HOSTSIM_RADIANS_PER_DEGREE;
    if (bearing < 0.0)
        bearing = Stored(bearing + 360.0);
    position.Heading = bearing >= 360.0 ? 0.0 : bearing;
    return position;
}

EarthPosition Earth_Position(double fromLatitude, double fromLongitude, const EastNorth& offset)
{
    const double bearing = std::atan2(offset.East, offset.North) / HOSTSIM_RADIANS_PER_DEGREE;
    return Earth_Travel(fromLatitude, fromLongitude, bearing, std::hypot(offset.East, offset.North));
}
