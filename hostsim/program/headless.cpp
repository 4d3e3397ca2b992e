// The headless run: the flight in simulated time, and what it writes as it goes: the trace, the
// plot, the summary and the camera-view frames (the files themselves: program/files.h).


#include "hostsim/flight/flight.h"
#include "hostsim/host/direct_tick.h"
#include "hostsim/host/host_side_win32.h"
#include "hostsim/host/sim.h"
#include "hostsim/pictures/frame.h"
#include "hostsim/pictures/image.h"
#include "hostsim/pictures/plot.h"
#include "hostsim/program/files.h"
#include "hostsim/program/headless.h"
#include "hostsim/program/session.h"
#include "hostsim/program/summary.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// One tick in this many goes through the platform's queue, the first one included: one every
// 56 s of flight. The others are delivered directly (hostsim/host/direct_tick.h), which under
// Wine costs a small share of a queued tick (scripts/bench compares them). The window's other
// messages are taken with the queued ones.
static const int64_t PLATFORM_TICK_EVERY = 1024;
static const DWORD PROGRESS_EVERY_MILLISECONDS = 1000;  // wall time, at least, between two progress lines

static std::string FramesFolder(const Options& options)
{
    return options.OutFolder + "/" + Session.Flight.Name + "-frames";
}

// What the aircraft is doing on its leg, in a few words.
static std::string Manoeuvre(void)
{
    if (Session.Flight.Kind == FLIGHT_RECORDED) {
        char words[64];
        std::snprintf(words, sizeof words, "recorded, %.0f kt over the ground", SimAircraft.SpeedKnots);
        return words;
    }
    const ScenarioLeg* flown = Scripted_Leg(SimAircraft, Session.Flight.Script);
    if (flown == nullptr)
        return "";
    const ScenarioLeg& leg = *flown;
    char words[96] = "";
    if (leg.TurnDegrees != 0.0)
        std::snprintf(words, sizeof words, "turning %s %.0f deg/s", leg.TurnDegrees < 0.0 ? "left" : "right",
                      std::fabs(leg.TurnDegrees));
    else
        std::snprintf(words, sizeof words, "straight");
    const size_t used = std::strlen(words);
    if (leg.ClimbMetres != 0.0)
        std::snprintf(words + used, sizeof words - used, ", %s %.1f m/s", leg.ClimbMetres < 0.0 ? "descending" : "climbing",
                      std::fabs(leg.ClimbMetres));
    return words;
}

// Writes one frame of the film: the map and the camera view, labelled, over a caption with
// the flight time, the pass (as the fields show it) and what the aircraft is doing.
static bool WriteFrame(int pass, const std::string& path, double zoom)
{
    return Image_WritePpm(Frame_Compose(Session.Flight, Session.Map, SimAircraft, Session.View, Session.ViewWritten,
                                        pass, Manoeuvre(), zoom),
                          Files_InCodePage(path));
}

static bool Pump(void)
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

// Whether the tick of `row` is one to film: one of the passes asked for, or else within the
// first FramesFor seconds.
static bool Filmed(const Options& options, const TraceRow& row)
{
    if (options.FramePasses.empty())
        return row.Seconds <= options.FramesFor;
    return std::find(options.FramePasses.begin(), options.FramePasses.end(), row.Pass) != options.FramePasses.end();
}

// `heading`: the settings' line and, for a recorded flight, what its log held.
static bool WriteSummary(const std::string& path, const std::string& heading, const std::vector<PassSummary>& passes)
{
    FILE* file = Files_Open(path, "w");
    if (file == nullptr)
        return false;
    std::fputs(heading.c_str(), file);
    Summary_Print(file, passes);
    // Flushed here, not left to fclose: the C run-time's fclose may not report a last write
    // that failed, and the summary fits its buffer whole.
    const bool failed = std::fflush(file) != 0 || std::ferror(file) != 0;
    return std::fclose(file) == 0 && !failed;
}

// ---- Interruption ---------------------------------------------------------------------------

// Set by the console's control handler, on a thread of its own; read by the run's loop, which
// stops at the next tick.
static volatile LONG Interrupted;

// Ctrl-C and Ctrl-Break end the run at the next tick, as an interrupted run. A closing console
// or a logoff ends the process regardless; the temporary names cover that.
static BOOL WINAPI OnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    InterlockedExchange(&Interrupted, 1);
    return TRUE;
}

// ---- A tick's rows and frames ---------------------------------------------------------------

// What the run writes as each tick is observed.
struct RunFiles {
    const Options* Given = nullptr;
    FILE* Trace = nullptr;
    std::string TracePath;      // its temporary name
    std::string Frames;         // the frames' folder, its finished name
    int FrameDigits = 4;
    int64_t FramesWritten = 0;
    bool FramesFailed = false;
    bool FramesCapped = false;
    double NextFrameSeconds = 0.0;
    std::string DiskFull;       // the file a write into failed for a full disk; the run stops
};
static RunFiles Run;

// Told by the session of each tick it has observed: the row into the trace and, every
// FrameEvery seconds of flight (or on every tick when that is shorter), a frame.
static void OnTick(const TraceRow& row)
{
    SetLastError(ERROR_SUCCESS);
    errno = 0;
    Trace_WriteRow(Run.Trace, row);
    if (std::ferror(Run.Trace) != 0 && Run.DiskFull.empty() && Files_DiskFull(errno))
        Run.DiskFull = Run.TracePath;
    const Options& options = *Run.Given;
    if (Run.FramesFailed || Run.FramesCapped || !Filmed(options, row) || row.Seconds + 1e-9 < Run.NextFrameSeconds)
        return;
    const std::string path = Files_Partial(Run.Frames) + Files_FrameName(Run.FrameDigits, Run.FramesWritten + 1);
    errno = 0;
    SetLastError(ERROR_SUCCESS);
    if (WriteFrame(row.Pass, path, options.Zoom)) {
        ++Run.FramesWritten;
    } else if (const int error = errno; Files_DiskFull(error)) {
        Run.DiskFull = path;
        Run.FramesFailed = true;
    } else {
        Files_ReportNotWritten(path, error);
        Run.FramesFailed = true;  // one line for the lot; the run fails below
    }
    // The options were checked against the limit before the run; should the passes have come
    // otherwise, it holds all the same.
    if (Run.FramesWritten == OPTIONS_MOST_FRAMES) {
        Run.FramesCapped = true;
        Files_Print(stderr, "hostsim: frames stop at %.1f s: %ld frames are the most a run writes\n", row.Seconds,
                    OPTIONS_MOST_FRAMES);
    }
    Run.NextFrameSeconds += options.FrameEvery;
    if (Run.NextFrameSeconds < row.Seconds)  // after a gap between passes filmed, or shorter than a tick
        Run.NextFrameSeconds = row.Seconds + options.FrameEvery;
}

// A full disk ends the run with one line: the file that could not be written. Nothing is
// renamed, so what the run wrote keeps its temporary name. Returns the exit status.
static int StopForAFullDisk(const std::string& path)
{
    Files_Print(stderr, "hostsim: the disk is full: %s could not be written; the run stops, and what it wrote keeps "
                        "its .partial name\n",
                path.c_str());
    return 1;
}

int Headless_Run(HWND window, const Options& options, double seconds)
{
    // Whole ticks, as many as cover the seconds; 64 bits, so that no count of a long run wraps.
    const int64_t ticks = static_cast<int64_t>(std::ceil(seconds / SESSION_TICK_SECONDS - 1e-9));

    const std::string base = options.OutFolder + "/" + Session.Flight.Name;
    const std::string frames = FramesFolder(options);
    const bool wantFrames = options.FramesFor > 0.0 || !options.FramePasses.empty();
    std::string reason;
    if (!Files_MakeFolder(options.OutFolder, &reason)) {
        Files_Print(stderr, "hostsim: cannot create %s: %s\n", options.OutFolder.c_str(), reason.c_str());
        return 1;
    }
    if (!Files_ClearRun({base + ".csv", base + ".svg", base + "-summary.txt"}, frames))
        return 1;
    if (wantFrames && !Files_MakeFolder(Files_Partial(frames), &reason)) {
        Files_Print(stderr, "hostsim: cannot create %s: %s\n", Files_Partial(frames).c_str(), reason.c_str());
        return 1;
    }
    errno = 0;
    FILE* trace = Files_Open(Files_Partial(base + ".csv"), "w");
    if (trace == nullptr) {
        Files_ReportNotWritten(base + ".csv", errno);
        return 1;
    }
    Trace_WriteHeader(trace);
    try {
        Session.Rows.reserve(static_cast<size_t>(ticks));
    } catch (const std::bad_alloc&) {
        std::fclose(trace);
        Files_Print(stderr, "hostsim: not enough memory for the rows of %lld ticks\n", static_cast<long long>(ticks));
        return 1;
    }

    InterlockedExchange(&Interrupted, 0);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    FilesWritten outputs;
    const DWORD started = GetTickCount();
    Run = RunFiles();
    Run.Given = &options;
    Run.Trace = trace;
    Run.TracePath = Files_Partial(base + ".csv");
    Run.Frames = frames;
    Run.FrameDigits = Files_FrameDigits(ticks);
    Session.OnTick = OnTick;
    int64_t flown = 0;  // ticks the module has had
    DWORD lastProgress = started;  // the latest progress line, or the start; GetTickCount milliseconds
    SimClock = SESSION_CLOCK_AT_START;
    while (flown < ticks && Interrupted == 0 && Run.DiskFull.empty()) {
        Session_Advance(SESSION_TICK_SECONDS);
        SimClock += SESSION_TICK_MILLISECONDS;
        if (!options.QueueEveryTick && flown % PLATFORM_TICK_EVERY != 0 && DirectTick_Ready()) {
            DirectTick_Post(window, HOSTSIDE_TICK_MESSAGE);
        } else {
            PostMessageA(window, HOSTSIDE_TICK_MESSAGE, 0, 0);
            if (!Pump())
                break;
        }
        ++flown;
        // On stderr at each tenth of the flight flown, when a second or more has gone by since
        // the start or the line before: a run of a second or less says nothing until its table.
        const int64_t tenths = flown * 10 / ticks;
        if (tenths != (flown - 1) * 10 / ticks && flown < ticks && GetTickCount() - lastProgress >= PROGRESS_EVERY_MILLISECONDS) {
            lastProgress = GetTickCount();
            Files_Print(stderr, "hostsim: %s: %lld0%% of %.10g s flown\n", Session.Flight.Name.c_str(),
                        static_cast<long long>(tenths), seconds);
        }
    }
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    Session.OnTick = nullptr;
    const int64_t framesWritten = Run.FramesWritten;
    const bool framesFailed = Run.FramesFailed;
    const int frameDigits = Run.FrameDigits;
    const std::string diskFull = Run.DiskFull;
    SetLastError(ERROR_SUCCESS);
    errno = 0;
    const bool traceFailed = std::fflush(trace) != 0 || std::ferror(trace) != 0;  // as the summary's, below
    const bool traceClosed = std::fclose(trace) == 0;
    if (!diskFull.empty())
        return StopForAFullDisk(diskFull);
    if ((!traceClosed || traceFailed) && Files_DiskFull(errno))
        return StopForAFullDisk(Files_Partial(base + ".csv"));
    if (flown < ticks) {
        // Nothing is renamed: what was written keeps its temporary name.
        Files_Print(stderr, "hostsim: interrupted after %.1f of %.10g s flown: the run is incomplete and wrote no "
                            "finished file; its partial trace is %s%s%s\n",
                    SimAircraft.Seconds, seconds, Files_Partial(base + ".csv").c_str(), framesWritten > 0 ? ", its frames in " : "",
                    framesWritten > 0 ? Files_Partial(frames).c_str() : "");
        return 1;
    }
    const std::vector<PassSummary>& passes = Session.Table.Passes;
    const std::string title = Summary_SettingsLine(Session.Flight, options.Sets);
    const std::string heading = title + "\n" + Summary_Recording(Session.Flight);
    char count[96];
    if (Session.Starts.EveryTick)
        std::snprintf(count, sizeof count, "a new pass every tick: %lld viewpoints",
                      static_cast<long long>(Session.Starts.Viewpoints));
    else
        std::snprintf(count, sizeof count, "%zu pass%s", passes.size(), passes.size() == 1 ? "" : "es");
    // The plot and the summary are written before anything is renamed: should the disk fill,
    // nothing is finished.
    SetLastError(ERROR_SUCCESS);
    errno = 0;
    const bool plotted =
        Plot_Write(Files_InCodePage(Files_Partial(base + ".svg")), title, Session.Rows, passes, Session.Flight);
    const int plotError = errno;
    if (!plotted && Files_DiskFull(plotError))
        return StopForAFullDisk(Files_Partial(base + ".svg"));
    bool summarised = false;
    int summaryError = 0;
    if (!framesFailed) {
        SetLastError(ERROR_SUCCESS);
        errno = 0;
        // A pass a tick is said above the table as on the console: its rows are one a tick.
        const std::string above = Session.Starts.EveryTick ? heading + count + "\n" : heading;
        summarised = WriteSummary(Files_Partial(base + "-summary.txt"), above, passes);
        summaryError = errno;
        if (!summarised && Files_DiskFull(summaryError))
            return StopForAFullDisk(Files_Partial(base + "-summary.txt"));
    }
    errno = 0;
    Files_Record(&outputs, traceClosed && !traceFailed, base + ".csv");
    errno = plotError;
    Files_Record(&outputs, plotted, base + ".svg");
    Files_Print(stdout, "%s%.0f s flown in %.1f s, %lld ticks, %ld variable lookups, %s\n\n", heading.c_str(),
                SimAircraft.Seconds, (GetTickCount() - started) / 1000.0, static_cast<long long>(ticks), SimLookups, count);
    Files_Print(stdout, "%s", Summary_Digest(passes, base + "-summary.txt").c_str());
    for (int asked : options.FramePasses)
        if (static_cast<size_t>(asked) > passes.size())
            Files_Print(stderr, "hostsim: --frame-passes: pass %d never came (the run had %zu): no frames of it\n", asked,
                           passes.size());
    outputs.Failed = outputs.Failed || framesFailed;
    if (wantFrames && !framesFailed && Files_MoveFrames(&outputs, frames, frameDigits, framesWritten) && framesWritten > 0)
        outputs.Written.push_back(std::to_string(framesWritten) + " frames in " + frames);
    // The summary's name last: a folder with it holds a whole run.
    if (!outputs.Failed) {
        errno = summaryError;
        Files_Record(&outputs, summarised, base + "-summary.txt");
    } else if (summarised) {
        Files_Clear(Files_Partial(base + "-summary.txt"));
    }

    if (!outputs.Written.empty()) {
        Files_Print(stdout, "\nwritten:");
        for (size_t i = 0; i < outputs.Written.size(); ++i)
            Files_Print(stdout, "%s %s", i > 0 ? "," : "", outputs.Written[i].c_str());
        Files_Print(stdout, "\n");
    }
    if (passes.empty())
        Files_Print(stdout, "no pass: the module never wrote the viewpoint (is FlyByActive 0?)\n");
    return outputs.Failed ? 1 : 0;
}
