// The stand-in host's earth: a sphere on which the aircraft flies great circles, and the
// offsets in metres east and north between two positions given in degrees.
#ifndef TAILWISP_HOSTSIM_EARTH_H
#define TAILWISP_HOSTSIM_EARTH_H

// The sphere of the module's offset conversion (radius 6367310 m), so that the host's
// distances agree with the module's lead distances to well under a metre.
static const double EARTH_RADIUS_METRES = 6367310.0;
static const double HOSTSIM_PI = 3.141592653589793;
static const double HOSTSIM_RADIANS_PER_DEGREE = HOSTSIM_PI / 180.0;
static const double HOSTSIM_DEGREES_PER_RADIAN = 180.0 / HOSTSIM_PI;
static const double METRES_PER_FOOT = 0.3048;  // the international foot
static const double METRES_PER_DEGREE = EARTH_RADIUS_METRES * HOSTSIM_PI / 180.0;  // 111130.48, of a great circle
static const double METRES_PER_SECOND_PER_KNOT = 1852.0 / 3600.0;  // a knot is 1852 m an hour

struct EastNorth {
    double East;   // metres
    double North;  // metres
};

// `to` relative to `from` (latitudes -90..90 and longitudes in degrees): its great-circle
// distance laid along the bearing it lies on from `from` (an azimuthal equidistant view
// centred on `from`). The distance and the bearing are exact anywhere, across the
// antimeridian and over the poles; over the few kilometres of a pass it is the tangent plane
// at `from` to well under a millimetre.
EastNorth Earth_Offset(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude);

// Where the great circle leaving a position on a heading (degrees, latitude -90..90, heading
// clockwise from north) is after `metres` (0 or more), and its heading there. Over a pole the
// heading turns by 180 degrees and the longitude by 180; the longitude comes back in
// -180..180 and the heading in 0..360. At a pole itself, where north is no direction, the
// heading is taken as from the meridian of `longitude`.
struct EarthPosition {
    double Latitude;   // degrees
    double Longitude;  // degrees, -180..180
    double Heading;    // degrees clockwise from north, 0..360
};
EarthPosition Earth_Travel(double latitude, double longitude, double heading, double metres);

// The position `offset` from `from`, the inverse of Earth_Offset: `hypot(east, north)` metres
// along the great circle on the bearing of the offset.
EarthPosition Earth_Position(double fromLatitude, double fromLongitude, const EastNorth& offset);

// A longitude in degrees brought into -180..180.
double Earth_WrapLongitude(double degrees);

// The signed change from heading `from` to heading `to`, degrees in -180..180, positive to the
// right (clockwise).
double Earth_HeadingChange(double from, double to);

#endif
