// Fuzzes the viewpoint encoding: any three doubles (NaN, infinities, denormals, 1e308) into
// the viewpoint fields of the scripted host. Checks every word against a reference built on
// integer arithmetic, and that no byte outside the five fields is ever written.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "flyby/camera.h"
#include "flyby/camera_words.h"
#include "fuzz/fuzz_support.h"
#include "tests/fixture/fixture.h"

// The scales of the fields, as the host reads them.
static const double HALF_PI = 1.5707963267948966;
static const double PI = 3.141592653589793;
static const double LATITUDE_UNITS = 10001700.0;    // per quarter circle
static const double LONGITUDE_UNITS = 2147483648.0; // per half circle
static const double METRES_PER_FOOT = 0.3048;
static const double FRACTION_WORD_SCALE = 4294967295.0;  // 2^32 - 1
static const double EXACT_INTEGERS = 9007199254740992.0;  // 2^53: every double beyond is whole

// Bytes of the viewpoint area that no store may touch: the gap below the altitude and the
// two bytes above its 16-bit store.
static const int UNTOUCHED[] = {16, 17, 18, 19, 22, 23};

// trunc(v) modulo 2^32, from the bits of v rather than from floating-point arithmetic.
static uint32_t ReferenceWord(double v)
{
    const double magnitude = std::fabs(v);
    uint64_t low;
    if (magnitude < EXACT_INTEGERS) {
        low = static_cast<uint64_t>(magnitude);
    } else {
        // magnitude = mantissa * 2^shift with a 53-bit mantissa and shift >= 0.
        int exponent;
        const double fraction = std::frexp(magnitude, &exponent);
        const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
        const int shift = exponent - 53;
        low = shift >= 32 ? 0 : mantissa << shift;
    }
    const uint32_t word = static_cast<uint32_t>(low);
    return v < 0.0 ? static_cast<uint32_t>(0u - word) : word;
}

static uint32_t ReferenceFractionWord(double v)
{
    const double magnitude = std::fabs(v);
    if (magnitude >= EXACT_INTEGERS)
        return 0;
    const double fraction = magnitude - static_cast<double>(static_cast<uint64_t>(magnitude));
    return static_cast<uint32_t>(fraction * FRACTION_WORD_SCALE);
}

static uint32_t Field32(int at)
{
    uint32_t v;
    std::memcpy(&v, FixtureFields + at, sizeof v);
    return v;
}

static uint16_t Field16(int at)
{
    uint16_t v;
    std::memcpy(&v, FixtureFields + at, sizeof v);
    return v;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in = {data, size};
    GeoPoint p;
    p.Latitude = Fuzz_Value<double>(&in);
    p.Longitude = Fuzz_Value<double>(&in);
    p.Altitude = Fuzz_Value<double>(&in);
    const uint8_t flags = Fuzz_Value<uint8_t>(&in);

    Fixture_Reset();
    Script.Writable = (flags & 1) == 0;
    if (flags & 2)
        CameraDestinations.LatitudeFraction = nullptr;

    const double fraction = Camera_Fraction(p.Latitude);
    FUZZ_REQUIRE(!std::isfinite(p.Latitude) || (fraction >= 0.0 && fraction < 1.0));

    Camera_WritePosition(&p);

    const double a = p.Latitude / HALF_PI * LATITUDE_UNITS;
    const double b = p.Longitude / PI * LONGITUDE_UNITS;
    const double m = p.Altitude * METRES_PER_FOOT;
    const bool encodable = std::isfinite(a) && std::isfinite(b) && std::isfinite(m);
    if (!encodable || !Script.Writable || (flags & 2)) {
        FUZZ_REQUIRE(Fixture_FieldsUntouched());
        return 0;
    }
    for (int at : UNTOUCHED)
        FUZZ_REQUIRE(FixtureFields[at] == HOSTSIDE_FILL_BYTE);
    FUZZ_REQUIRE(Field32(4) == ReferenceWord(a));
    FUZZ_REQUIRE(Field32(0) == ReferenceFractionWord(a));
    FUZZ_REQUIRE(Field32(12) == ReferenceWord(b));
    FUZZ_REQUIRE(Field32(8) == ReferenceFractionWord(b));
    FUZZ_REQUIRE(Field32(0) <= 4294967294u && Field32(8) <= 4294967294u);
    FUZZ_REQUIRE(Field16(20) == static_cast<uint16_t>(ReferenceWord(m)));
    return 0;
}
