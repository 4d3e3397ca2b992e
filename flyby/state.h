// The data the fly-by works on: its six settings, its run-time state and the aircraft as
// sampled from the host. All three are module-wide and live from load to unload.
#ifndef TAILWISP_FLYBY_STATE_H
#define TAILWISP_FLYBY_STATE_H

#include <cstdint>

#include "geo/geodesy.h"

// The six settings, named as their registry values. Every value is accepted as it stands:
// nothing here is range-checked.
struct FlyBySettings {
    int32_t FlyByActive;           // 0 off, any other value on
    int32_t FlyByDuration;         // seconds: time between passes, time scale of the lead distance
    int32_t FlyByRelAltitude;      // feet, added to the viewpoint's altitude at a pass start
    int32_t FlyByMinDistance;      // metres: floor of the lead distance, reach of travelling
    int32_t FlyByCameraPlacement;  // FLYBY_PLACEMENT_*; any other value keeps the side
    int32_t FlyByTravelling;       // 0 off, any other value on
};

// The sides of the track FlyByCameraPlacement asks for: always right, always left, or drawn at
// random for each pass.
enum { FLYBY_PLACEMENT_RIGHT = 0, FLYBY_PLACEMENT_LEFT = 1, FLYBY_PLACEMENT_RANDOM = 2 };

static const FlyBySettings FLYBY_DEFAULT_SETTINGS = {1, 10, 0, 50, FLYBY_PLACEMENT_RIGHT, 0};

// The sines and cosines of the current pass that stay the same for the whole pass, which
// travelling takes on every tick: the turns around its anchor and of its heading. Each holds
// while its flag is set and the value it was worked out for is, bit for bit, the pass's; the
// two fixed turns of Around, the same for every base, once Fixed is set. Written and read by
// the placement only (flyby/placement.cpp).
struct FlyByPassTurns {
    bool Fixed;             // Around's fixed turns worked out
    bool Placed;            // Around's latitude and longitude turns those of Latitude, Longitude
    bool Headed;            // Heading the turn of HeadingDegrees
    double Latitude;        // radians, the anchor's they were worked out for
    double Longitude;       // radians, likewise
    double HeadingDegrees;  // the heading Heading was worked out for
    GeoBaseTurns Around;    // Geo_OffsetToPosition's turns around the anchor
    GeoTurn Heading;        // the heading's, in radians
};

// Run-time state of the fly-by; zero at load, never saved.
struct FlyByState {
    // The millisecond clock at the previous tick, exact. Elapsed time is the clock's modular
    // difference, so neither float rounding of large counts nor the 49.7-day wrap of the
    // clock upsets it.
    uint32_t LastTickTime;
    float TickSeconds;    // seconds since the previous tick, at most 1.0
    float PassCountdown;  // seconds left until the next pass
    int32_t PassSide;     // +1 right, -1 left, 0 until a pass has chosen one
    double LeadDistance;  // metres ahead of the aircraft for the current pass
    GeoPoint PassAnchor;  // the viewpoint as placed at the start of the current pass
    double PassHeading;   // degrees, the aircraft's heading at the start of the current pass
    FlyByPassTurns PassTurns;  // worked out from PassAnchor and PassHeading (flyby/placement.cpp)
};

// The aircraft as sampled on the latest active tick; zero at load.
struct HostSample {
    GeoPoint Position;  // radians, radians, feet
    double Pitch;       // degrees, as the host gives it: positive turns the lead point down
    double Heading;     // degrees clockwise from north, as the host gives it
    double Speed;       // the host's airspeed figure; used for the lead distance only
};

// Module-wide state. Settings: written by the settings load, the menu toggle and the
// configuration dialog; read by the tick and the placement. FlyBy and Aircraft: written and
// read by the tick and the placement only.
extern FlyBySettings Settings;
extern FlyByState FlyBy;
extern HostSample Aircraft;

#endif
