// The passes found in the flown record: per pass how far ahead the viewpoint was put, how
// close the aircraft came to it, on which side and how high the viewpoint stood.
#ifndef TAILWISP_HOSTSIM_PASSES_H
#define TAILWISP_HOSTSIM_PASSES_H

#include <vector>

#include "hostsim/record/trace.h"

struct PassSummary {
    int Number;              // 1 up
    double StartSeconds;     // simulated time of the pass's first tick
    double EndSeconds;       // time of its last tick
    bool Complete;           // the next pass started (the last pass of a run is cut short)
    double SpeedKnots;       // at the start
    double LeadMetres;       // how far ahead along the track the viewpoint was put, metres
    double ClosestMetres;    // least horizontal distance between aircraft and viewpoint
    double ClosestSeconds;   // when
    int Side;                // +1 the viewpoint was right of the track then, -1 left
    double HeightMetres;     // viewpoint above the aircraft then (negative: below)
    double TurnDegrees;      // largest change of heading from the start of the pass
};

// One record per pass of the trace, in order.
std::vector<PassSummary> Passes_Find(const std::vector<TraceRow>& rows);

// The same records kept as the rows come, one row at a time, at a cost per row that does not
// grow with the flight: what Passes_Find gives for the rows observed so far.
struct PassTable {
    std::vector<PassSummary> Passes;
    TraceRow Previous = {};  // the last row of a pass observed
    bool HasPrevious = false;
    double Turned = 0.0;     // degrees since the start of the latest pass, signed
};
void Passes_Observe(PassTable* watch, const TraceRow& row);

// The latest pass of the watch that is complete; null before the first.
const PassSummary* Passes_LatestComplete(const PassTable& watch);

// Horizontal distance between two positions in degrees, metres.
double Passes_Distance(double latitudeA, double longitudeA, double latitudeB, double longitudeB);

#endif
