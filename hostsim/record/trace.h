// The trace of a run: one row per tick.
// The trace of a headless run: one row per tick, the aircraft and the decoded viewpoint,
// written as CSV and read back for the summary, the plot and the tests.
#ifndef TAILWISP_HOSTSIM_TRACE_H
#define TAILWISP_HOSTSIM_TRACE_H

#include <cstdio>
#include <string>
#include <vector>

#include "hostsim/flight/aircraft.h"
#include "hostsim/host/viewpoint.h"

struct TraceRow {
    double Seconds;          // simulated time since the start of the flight
    int Pass;                // number of the current pass, 1 up; 0 before the first
    bool PassStart;          // the viewpoint jumped to a new pass on this tick
    bool ViewWritten;        // the module has written the viewpoint at least once
    double AircraftLatitude;   // degrees
    double AircraftLongitude;  // degrees
    double AircraftAltitude;   // metres
    double Heading;            // degrees
    double Pitch;              // degrees, nose up positive
    double SpeedKnots;
    Viewpoint View;            // as decoded from the host's fields
};

TraceRow Trace_Row(double seconds, const FlightState& aircraft, const Viewpoint& view);

void Trace_WriteHeader(FILE* file);
void Trace_WriteRow(FILE* file, const TraceRow& row);

// Reads a trace written by Trace_Write*. False, with *error naming the line, for a file that
// is not such a trace.
bool Trace_Read(const std::string& path, std::vector<TraceRow>* rows, std::string* error);

#endif
