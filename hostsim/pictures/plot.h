// The SVG plot of a run: a top view of the track with each pass's viewpoint and number, and
// a side view of the altitudes over time.
#ifndef TAILWISP_HOSTSIM_PLOT_H
#define TAILWISP_HOSTSIM_PLOT_H

#include <string>
#include <vector>

#include "hostsim/record/passes.h"
#include "hostsim/record/trace.h"

// Writes the plot to path. `title` heads it (the scenario's name and settings). False when
// the file cannot be written or the trace is empty.
bool Plot_Write(const std::string& path, const std::string& title, const std::vector<TraceRow>& rows,
                const std::vector<PassSummary>& passes);

#endif
