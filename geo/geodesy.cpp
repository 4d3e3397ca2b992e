// Spherical-earth arithmetic of the fly-by camera.
#include "geo/geodesy.h"

#include <cmath>

#include "geo/double.h"
#include "geo/units.h"

// The C library's sines, cosines and arc tangents are doubles, and are taken as such here: the
// x87 routines hand back the instruction's wider result, which the compiler would otherwise
// keep or store as the optimisation decides, so that the result would depend on the flags.

// ---- Sines and cosines ---------------------------------------------------------------------------
// On the 32-bit build, the instructions of MinGW's static sincos and cos, in the module's own code:
// fsincos (or fcos) on the angle, and where the processor refuses it (|angle| >= 2^63) its
// remainder by fprem1 against 2pi as fldpi and one addition give it, then the instruction again.
// The same results as the library's, without its call, its errno (a run-time import) or its
// report of a domain error; and a sine and cosine of one angle from one fsincos whatever the
// optimisation (GCC fuses the library's sin and cos of one angle into sincos only as it sees
// fit, and fsin is not fsincos in the last bit). Each result is stored as a double.
// Elsewhere (SSE arithmetic) the C library's.

#if defined(__i386__) && defined(__GNUC__)

// C2 of the x87 status word: the angle was out of the instruction's range and is unchanged.
#define TRIG_OUT_OF_RANGE "$0x400"

// The angle's reduction where the instruction refused it, for the instruction in INSTRUCTION:
// its remainder by 2pi, then the instruction again.
#define TRIG_REDUCE_AND_RETRY(INSTRUCTION) \
    "fnstsw %%ax\n\t"                                \
    "testl " TRIG_OUT_OF_RANGE ", %%eax\n\t"         \
    "jz 2f\n\t"                                      \
    "fldpi\n\t"                                      \
    "fadd %%st(0), %%st\n\t"                         \
    "fxch %%st(1)\n"                                  \
    "1:\tfprem1\n\t"                                \
    "fnstsw %%ax\n\t"                                \
    "testl " TRIG_OUT_OF_RANGE ", %%eax\n\t"         \
    "jnz 1b\n\t"                                     \
    "fstp %%st(1)\n\t" INSTRUCTION "\n"             \
    "2:\t"

// Each result goes to its double by one store, which rounds it as a double store does. st and
// st(1) are clobbered: the room the asm needs on the x87 stack, which it leaves empty.
static void SineAndCosine(double angle, double* sine, double* cosine)
{
    __asm__("fldl %2\n\t"
            "fsincos\n\t" TRIG_REDUCE_AND_RETRY("fsincos")
            "fstpl %1\n\t"
            "fstpl %0"
            : "=m"(*sine), "=m"(*cosine)
            : "m"(angle)
            : "eax", "cc", "st", "st(1)");
}

// The library's cos answers an infinite angle with a positive not-a-number of its own (and
// a domain error); fcos would give the processor's negative one.
static double Cosine(double angle)
{
    if (std::isinf(angle))
        return __builtin_nan("");
    double cosine;
    __asm__("fldl %1\n\t"
            "fcos\n\t" TRIG_REDUCE_AND_RETRY("fcos")
            "fstpl %0"
            : "=m"(cosine)
            : "m"(angle)
            : "eax", "cc", "st", "st(1)");
    return cosine;
}

#else

static void SineAndCosine(double angle, double* sine, double* cosine)
{
    *sine = std::sin(angle);
    *cosine = std::cos(angle);
}

static double Cosine(double angle)
{
    return std::cos(angle);
}

#endif

static const double EARTH_RADIUS = 6367310.0;  // metres, sphere of the offset conversion
// Deliberately 180 / 3.1415926535, not 180 / pi: distances are measured on this figure.
static const double DEGREES_PER_RADIAN = 57.29577951471995;
static const double NAUTICAL_MILES_PER_DEGREE = 60.0;  // of arc
static const double METRES_PER_NAUTICAL_MILE = 1852.0;
static const double FULL_CIRCLE_DEGREES = 360.0;

// The angle extractions compare differences with 0 exactly; one that is not a number counts
// as 0, which `v == 0.0` alone would not give.
static bool IsZeroOrNan(double v)
{
    return !(v < 0.0 || v > 0.0);
}

void Geo_MakeTurn(GeoTurn* turn, double angle)
{
    SineAndCosine(angle, &turn->Sin, &turn->Cos);
}

void Geo_TurnX(LocalOffset* vector, const GeoTurn* turn)
{
    const double c = turn->Cos;
    const double s = turn->Sin;
    // With |c|, |s| <= 1 no product leaves the double range; the sums are rounded.
    const double y = AsDouble(vector->Y * c - vector->Z * s);
    const double z = AsDouble(vector->Y * s + vector->Z * c);
    vector->Y = y;
    vector->Z = z;
}

void Geo_TurnY(LocalOffset* vector, const GeoTurn* turn)
{
    const double c = turn->Cos;
    const double s = turn->Sin;
    const double x = AsDouble(vector->X * c + vector->Z * s);
    const double z = AsDouble(vector->Z * c - vector->X * s);
    vector->X = x;
    vector->Z = z;
}

void Geo_RotateX(LocalOffset* vector, double angle)
{
    GeoTurn turn;
    Geo_MakeTurn(&turn, angle);
    Geo_TurnX(vector, &turn);
}

void Geo_RotateY(LocalOffset* vector, double angle)
{
    GeoTurn turn;
    Geo_MakeTurn(&turn, angle);
    Geo_TurnY(vector, &turn);
}

double Geo_AngleYZ(const LocalOffset* p, const LocalOffset* q)
{
    const double dy = AsDouble(p->Y - q->Y);
    const double dz = AsDouble(p->Z - q->Z);
    if (IsZeroOrNan(dy))
        return 0.0;
    return AsDouble(AsDouble(std::atan2(dz, dy)) + HALF_PI);
}

double Geo_AngleXZ(const LocalOffset* p, const LocalOffset* q)
{
    const double dx = AsDouble(p->X - q->X);
    const double dz = AsDouble(p->Z - q->Z);
    if (!IsZeroOrNan(dz))
        return AsDouble(AsDouble(std::atan2(dx, dz)) + PI);
    if (!IsZeroOrNan(dx))
        return AsDouble(AsDouble(std::atan2(dz, dx)) + HALF_PI);
    return 0.0;
}

void Geo_MakeFixedTurns(GeoBaseTurns* turns)
{
    Geo_MakeTurn(&turns->Down, -HALF_PI);
    Geo_MakeTurn(&turns->HalfTurn, PI);
}

void Geo_MoveTurns(GeoBaseTurns* turns, const GeoPoint* base)
{
    Geo_MakeTurn(&turns->Latitude, base->Latitude);
    Geo_MakeTurn(&turns->Longitude, -base->Longitude);
}

// The offset is laid on the plane that touches the sphere at the base, carried into the
// earth-centred frame (+y north pole, +z latitude 0 longitude 0, +x 90 degrees west) by the four
// turns, and its direction from the centre is read back as a latitude and longitude.
void Geo_OffsetByTurns(const GeoBaseTurns* turns, const LocalOffset* offset, GeoPoint* out)
{
    const LocalOffset centre = {0.0, 0.0, 0.0};
    LocalOffset w = {offset->X, EARTH_RADIUS, offset->Z};
    Geo_TurnX(&w, &turns->Down);
    Geo_TurnX(&w, &turns->Latitude);
    Geo_TurnY(&w, &turns->Longitude);
    Geo_TurnY(&w, &turns->HalfTurn);

    const double longitude = -Geo_AngleXZ(&centre, &w);
    Geo_RotateY(&w, longitude);  // into the half-plane x = 0, z >= 0
    // The elevation of w above the equatorial plane. Read off with |z|: a point on the earth's
    // axis (a base at a pole, or an offset so large that its point is at infinity) comes out
    // of the turn with z of -0 or a rounding's negative, where the angle of the y-z plane
    // would answer from the wrong side of the pole (-3pi/2 for the north pole). Wherever
    // z > 0 this is the same angle.
    const double latitude = AsDouble(std::atan2(w.Y, std::fabs(w.Z)));

    out->Latitude = latitude;
    out->Longitude = longitude;
    out->Altitude = 0.0;
}

void Geo_OffsetToPosition(const GeoPoint* base, const LocalOffset* offset, GeoPoint* out)
{
    GeoBaseTurns turns;
    Geo_MakeFixedTurns(&turns);
    Geo_MoveTurns(&turns, base);
    Geo_OffsetByTurns(&turns, offset, out);
}

// What the distance and the bearing share: the longitude difference wrapped into -pi..pi, the
// sine of the second point's latitude, and the central angle (radians, 0..pi).
struct Arc {
    double LongitudeDifference;
    double SinLatitudeTo;
    double Sigma;
};

// The arc from `from` to `to`, given the sine and cosine of from's latitude.
static void MeasureArc(const GeoPoint* from, double sinLatA, double cosLatA, const GeoPoint* to, Arc* arc)
{
    const double latA = from->Latitude;
    const double latB = to->Latitude;
    double dLon = AsDouble(to->Longitude - from->Longitude);
    // One turn brings any difference of longitudes in -2pi..pi back into -pi..pi.
    if (std::fabs(dLon) > PI)
        dLon = AsDouble(AsDouble(TWO_PI - std::fabs(dLon)) * AsDouble(-dLon / std::fabs(dLon)));

    // Rounding in sin and cos can carry the cosine of identical points just past 1, where acos
    // has no value, or leave it just below 1, some centimetres off (x87 builds do). Identical
    // points are 0 m apart; any other cosine is clamped into acos's domain.
    double sinLatB;
    double cosLatB;
    SineAndCosine(latB, &sinLatB, &cosLatB);
    double cosSigma = AsDouble(Cosine(dLon) * cosLatA * cosLatB + sinLatA * sinLatB);
    if (dLon == 0.0 && latA == latB)
        cosSigma = 1.0;
    else if (cosSigma > 1.0)
        cosSigma = 1.0;
    else if (cosSigma < -1.0)
        cosSigma = -1.0;
    arc->LongitudeDifference = dLon;
    arc->SinLatitudeTo = sinLatB;
    // Compared as the double it is: the arc-cosine's raw x87 result is not that double.
    arc->Sigma = AsDouble(std::acos(cosSigma));
}

// The arc's length on the sphere of the distances: antipodes, where every course leads, are 0 m
// apart.
static double ArcMetres(const Arc* arc)
{
    if (arc->Sigma == PI)
        return 0.0;
    double metres = AsDouble(std::fabs(arc->Sigma) * DEGREES_PER_RADIAN);
    metres = AsDouble(metres * NAUTICAL_MILES_PER_DEGREE);
    return AsDouble(metres * METRES_PER_NAUTICAL_MILE);
}

void Geo_DistanceByTurns(const GeoBaseTurns* fromTurns, const GeoPoint* from, const GeoPoint* to, double* distance)
{
    Arc arc;
    MeasureArc(from, fromTurns->Latitude.Sin, fromTurns->Latitude.Cos, to, &arc);
    *distance = ArcMetres(&arc);
}

void Geo_DistanceBearing(const GeoPoint* from, const GeoPoint* to, double* distance, double* bearing)
{
    double sinLatA;
    double cosLatA;
    SineAndCosine(from->Latitude, &sinLatA, &cosLatA);
    Arc arc;
    MeasureArc(from, sinLatA, cosLatA, to, &arc);
    *distance = ArcMetres(&arc);
    const double sigma = arc.Sigma;
    if (sigma == PI) {  // antipodes: every course leads there
        *bearing = 0.0;
        return;
    }

    // Rounding can put the course's cosine a hair outside [-1, 1] too (a point due north or
    // due south of the other, or a base near a pole), where acos has no value and the course
    // would be no number; clamped in the same way.
    double sinSigma;
    double cosSigma;
    SineAndCosine(sigma, &sinSigma, &cosSigma);
    double cosCourse =
        AsDouble(AsDouble(arc.SinLatitudeTo - sinLatA * cosSigma) / AsDouble(cosLatA * sinSigma));
    if (cosCourse > 1.0)
        cosCourse = 1.0;
    else if (cosCourse < -1.0)
        cosCourse = -1.0;
    double course = AsDouble(AsDouble(std::acos(cosCourse)) * DEGREES_PER_RADIAN);
    if (arc.LongitudeDifference < 0.0)
        course = AsDouble(FULL_CIRCLE_DEGREES - course);
    *bearing = course;
}
