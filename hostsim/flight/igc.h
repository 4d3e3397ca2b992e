// Recorded flights: the fixes of an IGC file, the flight recorders' format, with what the
// recorder's log holds that a flight model would not: gaps, repeated fixes, the crossing of
// midnight, and the faults real recorders write (a time out of order, a position no aircraft
// could have reached, a last record cut short), each counted and placed; the faulty fixes
// are left out, none guessed away.
#ifndef TAILWISP_HOSTSIM_IGC_H
#define TAILWISP_HOSTSIM_IGC_H

#include <string>
#include <vector>

// One B record.
struct IgcFix {
    double Seconds;             // since the first fix's midnight (UTC): past 86400 after midnight
    double Latitude;            // degrees, north positive
    double Longitude;           // degrees, east positive
    bool Valid;                 // "A": a 3-D fix; "V": no fix, the altitudes may be stale
    double PressureAltitude;    // metres, of the standard atmosphere
    double GnssAltitude;        // metres above the ellipsoid
    int Line;                   // in the file, from 1
};

// Where the log departs from one fix a second, or so.
struct IgcIrregularity {
    int Line;        // of the fix that shows it
    double Seconds;  // that fix's time, as in IgcFix (a fix left out: its time of day)
    double Gap;      // seconds since the fix before (gaps), 0 for the others
    double MetresPerSecond = 0.0;  // jumps: the speed it would take to reach it from the fix before
};

struct IgcTrack {
    std::vector<IgcFix> Fixes;                  // in time order, each later than the one before
    std::vector<IgcIrregularity> Gaps;          // more than IGC_GAP_SECONDS since the fix before
    std::vector<IgcIrregularity> Repeated;      // the same time as the fix before: left out
    std::vector<IgcIrregularity> OutOfOrder;    // a time out of the run of its neighbours: left out
    std::vector<IgcIrregularity> Midnights;     // the first fix after midnight
    std::vector<IgcIrregularity> Jumps;         // a position out of the aircraft's reach: left out
    int CutLine = 0;        // a last B record cut short (the recorder lost power): left out; 0: none
    std::string Cut;        // what is wrong with it
};

static const double IGC_GAP_SECONDS = 10.0;  // longer without a fix is a gap
static const double IGC_DAY_SECONDS = 86400.0;
// Times are read as the forward step from the fix before, modulo a day; a step this long or
// longer is taken as a time back, not as the next day.
static const double IGC_MIDNIGHT_SECONDS = 12.0 * 3600.0;

// A position jump: a fix whose distance from the fix kept before it is more than
// IGC_JUMP_LEAST_METRES (beyond a receiver's noise) at more than IGC_JUMP_PACE_FACTOR times
// the log's own fast pace (the 95th percentile of its speeds between consecutive fixes that
// move, IGC_MOVING_METRES_PER_SECOND or more), when a fix within the IGC_JUMP_MOST_FIXES
// after it is within that reach again: the track comes back. The fixes between are left out.
// A move that does not come back (the log goes on from the new place) is flown. The first and
// the last fix have neighbours on one side only and are taken as recorded.
static const double IGC_JUMP_LEAST_METRES = 100.0;
static const double IGC_JUMP_PACE_FACTOR = 4.0;
static const double IGC_JUMP_PACE_PERCENTILE = 0.95;
static const double IGC_MOVING_METRES_PER_SECOND = 0.5;
static const size_t IGC_JUMP_MOST_FIXES = 8;

// Reads an IGC file's text: lines end in LF, CR LF or CR; a UTF-8 byte order mark before the
// first record is skipped. Records other than B are passed over, as is a B record's tail past
// the GNSS altitude (its extensions). A time that leaves the run of the fixes around it and
// comes back (the step from the fix before is longer than to the fix after it) is one fix out
// of order; a step back to an earlier time of day that the next fixes go on from is
// midnight. The last record of the file, a B record cut short, is left out and reported in
// CutLine. False, with *error "<source>:<line>: <what is wrong>", for a file that is not text,
// a text that is not IGC (its first record is not an A record), a B record with bad columns
// (but that last one), a latitude or longitude out of range, or no fix at all.
bool Igc_Parse(const std::string& text, const std::string& source, IgcTrack* track, std::string* error);

#endif
