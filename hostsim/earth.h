// Flat local geometry of the stand-in host: metres east and north between two nearby
// positions given in degrees, on the same sphere the module places its viewpoint on.
#ifndef TAILWISP_HOSTSIM_EARTH_H
#define TAILWISP_HOSTSIM_EARTH_H

// The sphere of the module's offset conversion (radius 6367310 m), so that the host's
// distances agree with the module's lead distances to well under a metre.
static const double EARTH_RADIUS_METRES = 6367310.0;
static const double HOSTSIM_PI = 3.141592653589793;
static const double HOSTSIM_RADIANS_PER_DEGREE = HOSTSIM_PI / 180.0;
static const double METRES_PER_DEGREE = EARTH_RADIUS_METRES * HOSTSIM_PI / 180.0;  // 111130.48
static const double METRES_PER_SECOND_PER_KNOT = 1852.0 / 3600.0;  // a knot is 1852 m an hour

struct EastNorth {
    double East;   // metres
    double North;  // metres
};

// `to` relative to `from` (latitudes and longitudes in degrees), on the tangent plane at
// `from`. The longitude difference is taken the short way round, so positions on both sides
// of the antimeridian come out close together. Good to a fraction of a metre over the few
// kilometres of a pass.
EastNorth Earth_Offset(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude);

// A longitude in degrees brought into -180..180.
double Earth_WrapLongitude(double degrees);

#endif
