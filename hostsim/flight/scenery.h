// Where a flight starts and what is drawn around it, a scripted flight's or a recorded one's.
#ifndef TAILWISP_HOSTSIM_SCENERY_H
#define TAILWISP_HOSTSIM_SCENERY_H

struct Scenery {
    double StartLatitude;      // degrees, north positive
    double StartLongitude;     // degrees, east positive, -180..180
    double StartAltitude;      // metres above sea level
    double StartHeading;       // degrees clockwise from north
    double GroundMetres;       // elevation of the ground drawn under the aircraft
    double SpanMetres;         // wingspan of the drawn aircraft
    bool HasRunway;
    double RunwayLatitude;     // degrees, the runway's centre
    double RunwayLongitude;    // degrees
    double RunwayHeading;      // degrees
    double RunwayLength;       // metres
    double RunwayWidth;        // metres
};

static const double SCENERY_DEFAULT_SPAN_METRES = 11.0;  // of the drawn aircraft, when nothing names one

#endif
