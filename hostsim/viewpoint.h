// The viewpoint as the host reads it back from its five fixed-point fields.
#ifndef TAILWISP_HOSTSIM_VIEWPOINT_H
#define TAILWISP_HOSTSIM_VIEWPOINT_H

#include <cstdint>

// The host's viewpoint area: 24 bytes from 0x20943D50. Byte offsets of the fields.
static const int VIEWPOINT_AREA_BYTES = 24;
static const int VIEWPOINT_LATITUDE_FRACTION_AT = 0;   // unsigned, fraction x (2^32 - 1)
static const int VIEWPOINT_LATITUDE_INTEGER_AT = 4;    // two's complement
static const int VIEWPOINT_LONGITUDE_FRACTION_AT = 8;
static const int VIEWPOINT_LONGITUDE_INTEGER_AT = 12;
static const int VIEWPOINT_ALTITUDE_AT = 20;           // 16 bits, whole metres

struct Viewpoint {
    double Latitude;   // degrees
    double Longitude;  // degrees, -180..180
    double Altitude;   // metres
};

// Decodes the area's fields. Each pair holds sign and magnitude: the integer word is the
// scaled value truncated toward zero (modulo 2^32), the fraction word the fraction of its
// magnitude. The latitude takes its sign from the integer word (a value between -1 and 1
// unit decodes as 0). The longitude is the module's -2pi..0 form, so its fraction always
// counts toward the west. Each value comes back within one unit of what was encoded:
// 90/10001700 degree of latitude, 180/2^31 degree of longitude, one metre.
Viewpoint Viewpoint_Decode(const uint8_t area[VIEWPOINT_AREA_BYTES]);

#endif
