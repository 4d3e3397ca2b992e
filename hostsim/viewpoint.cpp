// The viewpoint as the host reads it back from its five fixed-point fields.
#include "hostsim/viewpoint.h"

#include <cstring>

#include "hostsim/earth.h"

static const double LATITUDE_UNITS_PER_DEGREE = 10001700.0 / 90.0;   // the module's quarter circle
static const double LONGITUDE_UNITS_PER_DEGREE = 2147483648.0 / 180.0;
static const double FRACTION_WORD_SCALE = 4294967295.0;              // 2^32 - 1, as encoded

static uint32_t Word(const uint8_t* area, int at)
{
    uint32_t word;
    std::memcpy(&word, area + at, sizeof word);  // little-endian, like the host
    return word;
}

static int32_t Signed(uint32_t word)
{
    int32_t value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

Viewpoint Viewpoint_Decode(const uint8_t area[VIEWPOINT_AREA_BYTES])
{
    const int32_t latitudeWhole = Signed(Word(area, VIEWPOINT_LATITUDE_INTEGER_AT));
    const double latitudeFraction = Word(area, VIEWPOINT_LATITUDE_FRACTION_AT) / FRACTION_WORD_SCALE;
    double latitude = latitudeWhole;
    if (latitudeWhole > 0)
        latitude += latitudeFraction;
    else if (latitudeWhole < 0)
        latitude -= latitudeFraction;

    const double longitude = Signed(Word(area, VIEWPOINT_LONGITUDE_INTEGER_AT)) -
                             Word(area, VIEWPOINT_LONGITUDE_FRACTION_AT) / FRACTION_WORD_SCALE;

    int16_t metres;
    std::memcpy(&metres, area + VIEWPOINT_ALTITUDE_AT, sizeof metres);

    Viewpoint view;
    view.Latitude = latitude / LATITUDE_UNITS_PER_DEGREE;
    view.Longitude = Earth_WrapLongitude(longitude / LONGITUDE_UNITS_PER_DEGREE);
    view.Altitude = metres;
    return view;
}
