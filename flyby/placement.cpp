// Where the viewpoint goes: ahead of the aircraft at a pass start, and aside while travelling.

#include <cstdint>
#include <cstring>

#include "flyby/camera.h"
#include "flyby/placement.h"
#include "flyby/state.h"
#include "geo/units.h"
#include "geo/double.h"
#include "geo/geodesy.h"
#include "settings/conversion.h"

static const double LATERAL_SHARE = 10.0;   // the lateral offset is LeadDistance / 10.0
static const double VERTICAL_SHARE = 0.5;   // share of the offset's height that the viewpoint takes

static bool SameBits(double a, double b)
{
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// The two turns that are the same around every base, worked out on the first pass and kept.
static const GeoBaseTurns* FixedTurns(void)
{
    FlyByPassTurns* turns = &FlyBy.PassTurns;
    if (!turns->Fixed) {
        Geo_MakeFixedTurns(&turns->Around);
        turns->Fixed = true;
    }
    return &turns->Around;
}

// The turn of a heading (degrees), kept in the pass turns and worked out again only for another
// heading: a pass start and the travelling ticks of its pass take the same one.
static const GeoTurn* HeadingTurn(double heading)
{
    FlyByPassTurns* turns = &FlyBy.PassTurns;
    if (!turns->Headed || !SameBits(turns->HeadingDegrees, heading)) {
        Geo_MakeTurn(&turns->Heading, AsDouble(heading * RADIANS_PER_DEGREE));
        turns->HeadingDegrees = heading;
        turns->Headed = true;
    }
    return &turns->Heading;
}

// The turns around the pass's anchor, worked out again only where the anchor they were worked
// out for is no longer the pass's: once per pass, where a tick of travelling would otherwise
// work all of them out anew. Compared bit for bit, so that -0 and 0 are told apart and a value
// that is not a number is worked out on every call, as its sine would be.
static const GeoBaseTurns* AnchorTurns(void)
{
    FlyByPassTurns* turns = &FlyBy.PassTurns;
    FixedTurns();
    if (!turns->Placed || !SameBits(turns->Latitude, FlyBy.PassAnchor.Latitude) ||
        !SameBits(turns->Longitude, FlyBy.PassAnchor.Longitude)) {
        Geo_MoveTurns(&turns->Around, &FlyBy.PassAnchor);
        turns->Latitude = FlyBy.PassAnchor.Latitude;
        turns->Longitude = FlyBy.PassAnchor.Longitude;
        turns->Placed = true;
    }
    return &turns->Around;
}

void FlyBy_StartPass(void)
{
    const double lead = FlyBy.LeadDistance;
    LocalOffset offset = {AsDouble(AsDouble(lead / LATERAL_SHARE) * FlyBy.PassSide), 0.0, lead};
    // Travelling anchors the pass on the track; the sideways movement comes from travelling.
    if (Settings.FlyByTravelling != 0)
        offset.X = 0.0;
    Geo_RotateX(&offset, AsDouble(Aircraft.Pitch * RADIANS_PER_DEGREE));
    Geo_TurnY(&offset, HeadingTurn(Aircraft.Heading));

    // Around the aircraft, the fixed turns taken from the earlier passes.
    GeoBaseTurns around = *FixedTurns();
    Geo_MoveTurns(&around, &Aircraft.Position);
    GeoPoint viewpoint;
    Geo_OffsetByTurns(&around, &offset, &viewpoint);
    double altitude = AsDouble(offset.Y * VERTICAL_SHARE);
    altitude = AsDouble(altitude * FEET_PER_METRE);
    altitude = AsDouble(altitude + Aircraft.Position.Altitude);
    viewpoint.Altitude = AsDouble(altitude + Settings.FlyByRelAltitude);
    // While travelling, the tick's travelling step follows at once and writes the viewpoint the
    // host sees: this one would be overwritten unseen. That step writes to the same fields
    // through the same check, and its point is finite wherever this one is (a finite anchor
    // needs a finite aircraft and heading, from which the distance and the slide are finite),
    // so the tick writes once and the host sees the same words.
    if (Settings.FlyByTravelling == 0)
        Camera_WritePosition(&viewpoint);

    FlyBy.PassAnchor = viewpoint;
    FlyBy.PassHeading = Aircraft.Heading;
}

void FlyBy_UpdateTravelling(void)
{
    const GeoBaseTurns* around = AnchorTurns();
    double distance;  // metres; the bearing plays no part
    Geo_DistanceByTurns(around, &FlyBy.PassAnchor, &Aircraft.Position, &distance);

    // The reach is the setting as stored: a negative one (from the registry) swings the
    // viewpoint to the other side. It is compared by its plain 32-bit absolute value, under
    // which -2147483648 stays negative and fails the test, as a distance that is not a number
    // does.
    const double reach = Settings.FlyByMinDistance;
    LocalOffset offset = {0.0, 0.0, 0.0};
    if (Conversion_Absolute(Settings.FlyByMinDistance) >= distance)
        offset.X = AsDouble(AsDouble(reach - distance) * FlyBy.PassSide);
    // Square to the heading at the pass start, not the current one.
    Geo_TurnY(&offset, HeadingTurn(FlyBy.PassHeading));

    GeoPoint viewpoint;
    Geo_OffsetByTurns(around, &offset, &viewpoint);
    viewpoint.Altitude = FlyBy.PassAnchor.Altitude;
    Camera_WritePosition(&viewpoint);
}
