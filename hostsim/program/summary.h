// The summary of a run as it is written and shown: the table of its passes, the console's
// digest of it and the line of the settings the module was given.
#ifndef TAILWISP_HOSTSIM_SUMMARY_H
#define TAILWISP_HOSTSIM_SUMMARY_H

#include <cstdio>
#include <string>
#include <vector>

#include "hostsim/flight/flight.h"
#include "hostsim/record/passes.h"

// The table the headless run writes, every column headed with its unit. "side" is "on" for a
// viewpoint within the fields' resolution of the track.
void Summary_Print(FILE* file, const std::vector<PassSummary>& passes);

// What the console is shown of it, as text: the whole table up to SUMMARY_DIGEST_MOST_ROWS passes; for
// more, the first and the last rows, the number left out with where the whole table is
// (`wholeTable`), and the range of the closest approaches and the count of each side.
static const size_t SUMMARY_DIGEST_MOST_ROWS = 50;  // passes: the circuit's 36 are shown whole
std::string Summary_Digest(const std::vector<PassSummary>& passes, const std::string& wholeTable);

// The line above the table: the flight's name and the six settings the module was given
// (the scenario's, then `overrides` in order, the last for a name winning), each with its
// unit or meaning, the relative altitude in feet and in the table's metres: "circuit: Active
// 1 (on), Duration 10 s, RelAltitude 50 ft (+15.2 m), MinDistance 50 m, CameraPlacement 0
// (right), Travelling 0 (off)".
std::string Summary_SettingsLine(const Flight& flight, const std::vector<ScenarioSetting>& overrides);

// For a recorded flight, the lines under it that say what was flown of the log: its fixes,
// their times and the altitudes taken, then each kind of irregularity the log holds (gaps,
// repeated fixes, times out of order, positions out of reach, a last record cut short,
// midnights, fixes without a 3-D fix) with how many and
// where: the time of day and the line, the first few of each kind and the count of the rest.
// Empty for a scripted scenario.
std::string Summary_Recording(const Flight& flight);

#endif
