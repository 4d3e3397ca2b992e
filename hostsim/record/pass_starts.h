// The pass starts of a run, told tick by tick from the viewpoint fields and the module's pass duration.
#ifndef TAILWISP_HOSTSIM_PASS_STARTS_H
#define TAILWISP_HOSTSIM_PASS_STARTS_H

#include <cstdint>
#include <string>

#include "hostsim/host/viewpoint.h"
#include "hostsim/record/trace.h"

// Tells the start of a pass from the fields: the module writes them after a tick or more
// without a write (a pass start when the viewpoint stands still between passes), or, when it
// writes on every tick (travelling), the viewpoint jumps further than the aircraft has moved
// since the previous tick (travelling moves it by no more than that). A module given a pass
// duration of 0 or less counts its pass down below zero on every tick and so starts a pass on
// every tick, a new viewpoint each time, which no jump would show: then every write is a pass.
struct PassStarts {
    bool EveryTick;        // the module was given a duration of 0 s or less: a pass a tick
    bool Written;          // the module has written the fields at least once
    bool WroteLastTick;    // and did on the previous tick
    Viewpoint Last;
    double LastLatitude;   // the aircraft at the previous tick, degrees
    double LastLongitude;
    int Passes;
    double StartSeconds;   // when the latest pass started, simulated seconds
    double Period;         // seconds between the two latest starts; 0 before the second
    int64_t Viewpoints;    // writes that moved the viewpoint (or were the first), all flights
};

// The watch for a module given `passSeconds` (FlyByDuration) between passes.
PassStarts PassStarts_Start(double passSeconds);

// Fills row->Pass and row->PassStart from the viewpoint and the aircraft in the row, and
// whether the module wrote the fields on this tick (`wroteFields`; the row's viewpoint is then
// what it wrote, else what it wrote last). The first write starts pass 1.
void PassStarts_Observe(PassStarts* watch, bool wroteFields, TraceRow* row);

// The aircraft has gone back to the start of a flight that lasted `endedSeconds`: pass
// numbers begin again and times count from the new start, but the watch keeps the viewpoint
// where the module left it, so that only a jump of its own starts the next pass.
void PassStarts_NewFlight(PassStarts* watch, double endedSeconds, double latitude, double longitude);

// The aircraft was put `jumpSeconds` later in the flight (earlier, when negative) at once: the
// latest start is as long ago as it was, in the time flown. The aircraft's jump is its move
// since the previous tick, so that no viewpoint that follows the aircraft reads as a new pass.
void PassStarts_Slewed(PassStarts* watch, double jumpSeconds);

// A line on whether passes are happening at `nowSeconds` (simulated, as in the rows): how
// long ago the latest started and how often they came, or for a pass a tick the viewpoints
// placed so far; a pass overdue by more than its period asks whether the fly-by is off. Before
// the first pass of a flight begun again, it says that the latest was the flight before's.
std::string PassStarts_Status(const PassStarts& watch, double nowSeconds);

#endif
