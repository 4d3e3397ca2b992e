// The SVG plot of a run: a top view of the track with each pass's viewpoint and number, the
// runway and a pole near the track, and a side view of the altitudes over time over the
// ground.
#ifndef TAILWISP_HOSTSIM_PLOT_H
#define TAILWISP_HOSTSIM_PLOT_H

#include <string>
#include <vector>

#include "hostsim/flight/scenery.h"
#include "hostsim/record/passes.h"
#include "hostsim/record/trace.h"

// Writes the plot to path. `title` heads it (the scenario's name and settings); `scenery`
// gives the ground's level and the runway. A label is drawn only where it overlaps none drawn
// before it. False when the file cannot be written or the trace is empty.
bool Plot_Write(const std::string& path, const std::string& title, const std::vector<TraceRow>& rows,
                const std::vector<PassSummary>& passes, const Scenery& scenery);

#endif
