// Flat local geometry of the stand-in host.
#include "hostsim/earth.h"

#include <cmath>

double Earth_WrapLongitude(double degrees)
{
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

EastNorth Earth_Offset(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude)
{
    const double meanLatitude = (fromLatitude + toLatitude) * 0.5 * HOSTSIM_RADIANS_PER_DEGREE;
    EastNorth offset;
    offset.East = Earth_WrapLongitude(toLongitude - fromLongitude) * METRES_PER_DEGREE * std::cos(meanLatitude);
    offset.North = (toLatitude - fromLatitude) * METRES_PER_DEGREE;
    return offset;
}
