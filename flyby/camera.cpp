// The camera output: the viewpoint's position encoded into the host's fixed-point fields.
#include "flyby/camera.h"
#include "flyby/camera_words.h"

#include <cmath>
#include <cstdint>

#include "flyby/platform.h"
#include "geo/units.h"
#include "geo/double.h"

CameraAddresses CameraDestinations = {nullptr, nullptr, nullptr, nullptr, nullptr};

// The simulator's external viewpoint fields.
static const uintptr_t HOST_LATITUDE_FRACTION = 0x20943D50;
static const uintptr_t HOST_LATITUDE_INTEGER = 0x20943D54;
static const uintptr_t HOST_LONGITUDE_FRACTION = 0x20943D58;
static const uintptr_t HOST_LONGITUDE_INTEGER = 0x20943D5C;
static const uintptr_t HOST_ALTITUDE_METRES = 0x20943D64;

// Scales of the fields. The quarter circle holds 10001700 units, deliberately not 10001750:
// the host reads it so.
static const double LATITUDE_UNITS_PER_QUARTER_CIRCLE = 10001700.0;
static const double LONGITUDE_UNITS_PER_HALF_CIRCLE = 2147483648.0;  // 2^31
// A fraction word is the fraction times 2^32 - 1, not 2^32: the host's encoding, which keeps
// the product below 2^32 for every fraction below 1.
static const double FRACTION_WORD_SCALE = 4294967295.0;
static const double WORD_MODULUS = 4294967296.0;        // 2^32
static const double ALTITUDE_WORD_MODULUS = 65536.0;    // 2^16

void Camera_SetHostDestinations(void)
{
    CameraDestinations.LatitudeFraction = reinterpret_cast<volatile uint32_t*>(HOST_LATITUDE_FRACTION);
    CameraDestinations.LatitudeInteger = reinterpret_cast<volatile uint32_t*>(HOST_LATITUDE_INTEGER);
    CameraDestinations.LongitudeFraction = reinterpret_cast<volatile uint32_t*>(HOST_LONGITUDE_FRACTION);
    CameraDestinations.LongitudeInteger = reinterpret_cast<volatile uint32_t*>(HOST_LONGITUDE_INTEGER);
    CameraDestinations.AltitudeMetres = reinterpret_cast<volatile uint16_t*>(HOST_ALTITUDE_METRES);
}

// ---- Whole numbers without a change of the rounding -------------------------------------------
// The compiler truncates (std::trunc, a conversion to an integer) on the x87 unit by switching
// its rounding to chop and back around every frndint or fistp: two loads of the control word,
// each slow, for each of the five words. Here the instructions run in the rounding the caller
// has, and truncation is made from their result: exact in every rounding, and the same whole
// numbers. The values are long double there so that none is rounded on the way: the compiler's
// conversion takes a register's value as it stands too.

#if defined(__i386__) && defined(__GNUC__)

typedef long double Unrounded;  // an x87 register's value as it stands

// value rounded to a whole number in the current rounding (frndint).
static Unrounded Rounded(Unrounded value)
{
    Unrounded whole;
    __asm__("frndint" : "=t"(whole) : "0"(value));
    return whole;
}

// A whole number within the 64-bit range as that integer, exactly (fistp).
static int64_t Whole(Unrounded whole)
{
    int64_t integer;
    __asm__("fistpll %0" : "=m"(integer) : "t"(whole) : "st");
    return integer;
}

// trunc(value) for every finite value: the nearest whole number in whatever rounding, moved one
// toward zero where it lies beyond the value. Beyond 2^52 every double is whole already.
static Unrounded Truncated(Unrounded value)
{
    const Unrounded whole = Rounded(value);
    if (value >= 0.0L ? whole > value : whole < value)
        return value >= 0.0L ? whole - 1.0L : whole + 1.0L;
    return whole;
}

#else

// SSE arithmetic truncates without a mode to switch, and every value is a double.
typedef double Unrounded;

static Unrounded Truncated(Unrounded value)
{
    return std::trunc(value);
}

static int64_t Whole(Unrounded whole)
{
    return static_cast<int64_t>(whole);
}

#endif

double Camera_Fraction(double value)
{
    const double magnitude = std::fabs(value);
    return static_cast<double>(magnitude - Truncated(magnitude));  // exact: no rounding
}

// trunc(value) modulo `modulus`, as a non-negative whole number below it. fmod is exact, so
// this holds for finite values of any size, and the final conversion never leaves the range
// of the unsigned result.
static double WrapWhole(double value, double modulus)
{
    double m = std::fmod(static_cast<double>(Truncated(value)), modulus);
    if (m < 0.0)
        m += modulus;
    return m;
}

uint32_t Camera_IntegerWord(double scaled)
{
    return static_cast<uint32_t>(Whole(WrapWhole(scaled, WORD_MODULUS)));
}

// That of |scaled|, so a pair reads as sign and magnitude.
uint32_t Camera_FractionWord(double scaled)
{
    return static_cast<uint32_t>(Whole(Truncated(Camera_Fraction(scaled) * FRACTION_WORD_SCALE)));
}

uint16_t Camera_AltitudeWord(double metres)
{
    return static_cast<uint16_t>(Whole(WrapWhole(metres, ALTITUDE_WORD_MODULUS)));
}

// Protection changes only at page boundaries, and no page is smaller than this. A span of
// the fields no longer than this holds no page that a field does not touch, so asking for the
// span gives the same answer as asking for each field.
static const uintptr_t SMALLEST_PAGE_BYTES = 4096;

// In the host the five fields lie within 24 bytes of one page: one question of the platform
// (one VirtualQuery on Windows) instead of five. Fields spread further apart are asked for one
// by one.
static bool DestinationsWritable(const CameraAddresses* d)
{
    const struct {
        uintptr_t At;
        size_t Bytes;
    } fields[] = {
        {reinterpret_cast<uintptr_t>(d->LatitudeFraction), sizeof *d->LatitudeFraction},
        {reinterpret_cast<uintptr_t>(d->LatitudeInteger), sizeof *d->LatitudeInteger},
        {reinterpret_cast<uintptr_t>(d->LongitudeFraction), sizeof *d->LongitudeFraction},
        {reinterpret_cast<uintptr_t>(d->LongitudeInteger), sizeof *d->LongitudeInteger},
        {reinterpret_cast<uintptr_t>(d->AltitudeMetres), sizeof *d->AltitudeMetres},
    };
    uintptr_t first = UINTPTR_MAX;
    uintptr_t end = 0;
    for (const auto& field : fields) {
        if (field.At == 0 || field.At + field.Bytes < field.At)
            return false;  // never memory that a store may go to
        first = field.At < first ? field.At : first;
        end = field.At + field.Bytes > end ? field.At + field.Bytes : end;
    }
    if (end - first <= SMALLEST_PAGE_BYTES)
        return Platform_CanWrite(reinterpret_cast<const volatile void*>(first), end - first);
    for (const auto& field : fields)
        if (!Platform_CanWrite(reinterpret_cast<const volatile void*>(field.At), field.Bytes))
            return false;
    return true;
}

void Camera_WritePosition(const GeoPoint* position)
{
    const CameraAddresses* d = &CameraDestinations;
    if (d->LatitudeFraction == nullptr)
        return;

    // Each step a double, so that what is not finite natively is not finite here either.
    const double latitude = AsDouble(AsDouble(position->Latitude / HALF_PI) * LATITUDE_UNITS_PER_QUARTER_CIRCLE);
    const double longitude = AsDouble(AsDouble(position->Longitude / PI) * LONGITUDE_UNITS_PER_HALF_CIRCLE);
    const double metres = AsDouble(position->Altitude * METRES_PER_FOOT);
    // A host that is loading or resetting a flight may report values that are not numbers;
    // there is no place to put such a viewpoint, so it stays where it was.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(metres))
        return;
    // On another host, or another version of it, the fields may not be mapped at all.
    if (!DestinationsWritable(d))
        return;

    *d->LatitudeInteger = Camera_IntegerWord(latitude);
    *d->LatitudeFraction = Camera_FractionWord(latitude);
    *d->LongitudeInteger = Camera_IntegerWord(longitude);
    *d->LongitudeFraction = Camera_FractionWord(longitude);
    *d->AltitudeMetres = Camera_AltitudeWord(metres);
}
