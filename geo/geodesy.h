// Spherical-earth arithmetic of the fly-by camera: rotations of offset vectors, the
// conversion of a horizontal offset around a position into a position, great-circle distance.
#ifndef TAILWISP_GEO_GEODESY_H
#define TAILWISP_GEO_GEODESY_H

// A geographic position. Longitudes come in two forms that name the same meridian: from the
// host, -pi..pi; from Geo_OffsetToPosition, -2pi..0 (east longitudes 2pi lower). Every
// operation here accepts -2pi..pi.
struct GeoPoint {
    double Latitude;   // radians, north positive, -pi/2..pi/2
    double Longitude;  // radians, east positive, -2pi..pi
    double Altitude;   // feet; no geodesy operation reads it
};

// A displacement, metres. In the aircraft's frame X right, Y up, Z forward; after the
// rotations by pitch and heading X east, Y up, Z north. Also the working vector of the
// geodesy (earth-centred metres) and the argument of the angle extractions.
struct LocalOffset {
    double X;
    double Y;
    double Z;
};

// Turns the vector in place about its lateral axis: +y toward +z. angle in radians; a
// positive angle turns a forward vector downward (a positive pitch).
void Geo_RotateX(LocalOffset* vector, double angle);

// Turns the vector in place about its vertical axis: +z toward +x. angle in radians; with a
// compass heading a forward vector becomes its east and north parts.
void Geo_RotateY(LocalOffset* vector, double angle);

// Angle of p - q in its y-z plane, radians: 0 when the y difference is 0 (or not a number),
// else atan2(dz, dy) + pi/2.
double Geo_AngleYZ(const LocalOffset* p, const LocalOffset* q);

// Angle of p - q in its x-z plane, radians: atan2(dx, dz) + pi when dz is not 0, else
// atan2(dz, dx) + pi/2 when dx is not 0, else 0. A difference that is not a number counts as 0.
double Geo_AngleXZ(const LocalOffset* p, const LocalOffset* q);

// The point offset.X metres east and offset.Z metres north of base, on the tangent plane at
// base, projected centrally onto a sphere of 6367310 m. Reads base's latitude and longitude
// and the offset's X and Z; writes out's latitude, its longitude in the -2pi..0 form, and an
// altitude of 0.
void Geo_OffsetToPosition(const GeoPoint* base, const LocalOffset* offset, GeoPoint* out);

// Great-circle distance (metres, on 111120 m per degree of arc) and initial bearing (degrees
// clockwise from north, 0..360) from `from` to `to`. Antipodes give 0 and 0; identical points
// give distance 0 and a bearing that is not a number.
void Geo_DistanceBearing(const GeoPoint* from, const GeoPoint* to, double* distance, double* bearing);

// ---- Turns worked out once, for many vectors ----------------------------------------------------
// The sines and cosines of angles that stay the same over many calls (a pass's anchor and
// heading), worked out once. Each operation below gives the same bits as the one named beside
// it, which works its sines and cosines out on every call.

// The cosine and sine of a rotation angle, each the double the rotations take.
struct GeoTurn {
    double Cos;
    double Sin;
};

// angle in radians.
void Geo_MakeTurn(GeoTurn* turn, double angle);
// Geo_RotateX and Geo_RotateY by the turn's angle.
void Geo_TurnX(LocalOffset* vector, const GeoTurn* turn);
void Geo_TurnY(LocalOffset* vector, const GeoTurn* turn);

// The four turns by which Geo_OffsetToPosition carries every offset around one base into the
// earth-centred frame: two that are the same for every base, and the base's latitude and
// longitude.
struct GeoBaseTurns {
    GeoTurn Down;       // -pi/2 about x: the tangent plane's up onto the equator's forward
    GeoTurn Latitude;   // the base's latitude about x
    GeoTurn Longitude;  // minus the base's longitude about y
    GeoTurn HalfTurn;   // pi about y
};

// Works out Down and HalfTurn.
void Geo_MakeFixedTurns(GeoBaseTurns* turns);
// Works out Latitude and Longitude for base (its latitude and longitude read), the fixed two
// left as they are.
void Geo_MoveTurns(GeoBaseTurns* turns, const GeoPoint* base);
// Geo_OffsetToPosition around the base the turns were worked out for.
void Geo_OffsetByTurns(const GeoBaseTurns* turns, const LocalOffset* offset, GeoPoint* out);
// The distance of Geo_DistanceBearing alone, from `from`, whose turns these are (the sine and
// cosine of its latitude are taken from them), to `to`: for a caller with no use for the bearing.
void Geo_DistanceByTurns(const GeoBaseTurns* fromTurns, const GeoPoint* from, const GeoPoint* to, double* distance);

#endif
