// The stand-in host's command line.
#ifndef TAILWISP_HOSTSIM_OPTIONS_H
#define TAILWISP_HOSTSIM_OPTIONS_H

#include <string>
#include <vector>

#include "hostsim/flight/scenario.h"

// What --help says: the stand-in host's usage, or with `preview` the preview's (only what it
// takes).
std::string Options_Usage(bool preview);

// Empty paths mean the defaults next to the program. Seconds are simulated for --headless
// and real otherwise.
struct Options {
    std::string ScenarioPath;
    bool Headless = false;
    bool QueueEveryTick = false;  // headless: no tick delivered directly (hostsim/host/direct_tick.h)
    std::string OutFolder = "out";
    std::string ModulesFolder;
    std::vector<ScenarioSetting> Sets;
    bool WriteSettings = false;  // the preview's: write the six as the test host always does
    double Seconds = 0.0;
    double FrameEvery = 0.25;
    double FramesFor = 40.0;
    double Zoom = 1.0;  // headless: the frames' camera view (hostsim/pictures/camera_view.h)
    std::vector<int> FramePasses;  // frames of these passes only, by number; empty: FramesFor
    std::string Choose;
    bool OpenMenu = false;
    double After = 1.5;
    double QuitAfter = 0.0;
    std::string Screenshot;
    int PlaybackSpeed = 1;  // the window's: flight seconds per second of wall time
    double GoTo = -1.0;     // the window's: seconds into the flight to put the aircraft at after After; < 0: none
};

// Reads the command line into *options. *help is set for --help (nothing else is then
// checked). False, with *problem saying what is wrong, for a line that cannot be run.
bool Options_Parse(int argc, const char* const* argv, Options* options, bool* help, std::string* problem);

// The seconds a run flies: --seconds, or with 0 the whole flight (`flightSeconds`). A
// recorded flight (`recorded`) ends at its last fix: a longer --seconds flies to it, and
// *note says so (else it is left empty). False, with *problem saying what to do, for a whole
// flight longer than --seconds may be: a run keeps every tick in memory.
bool Options_RunSeconds(const Options& options, double flightSeconds, bool recorded, double* seconds,
                        std::string* note, std::string* problem);

// The most frames a headless run writes: each is a PPM file of FRAME_WIDTH x FRAME_HEIGHT pixels,
// 0.74 MB, so 742 MB of frames in all. The usage states it too.
static const long OPTIONS_MOST_FRAMES = 1000;  // frames

// The most frames a headless run of `seconds` (simulated) would write with these options, at
// one tick every `tickSeconds` and a pass every `passSeconds` (FlyByDuration, as given; 0 or
// less: a pass a tick). A bound, never less than the run writes.
long Options_MostFramesWritten(const Options& options, double seconds, double tickSeconds, double passSeconds);

// False, with *problem naming the options, the frames and the limit, when the run could write
// more than OPTIONS_MOST_FRAMES frames.
bool Options_CheckFrames(const Options& options, double seconds, double tickSeconds, double passSeconds,
                         std::string* problem);

#endif
