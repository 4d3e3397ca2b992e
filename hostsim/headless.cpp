// The headless run: the flight in simulated time, and its files: the trace, the plot, the
// summary and the camera-view frames.
#include "hostsim/headless.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "hostsim/flight.h"
#include "hostsim/host.h"
#include "hostsim/plot.h"
#include "hostsim/render.h"
#include "hostsim/session.h"
#include "hostsim/summary.h"

static const uint32_t CLOCK_AT_START = 3600000;  // ms: the machine has been up an hour
// A frame: a map that follows the aircraft beside the camera view; pixels.
static const int FRAME_MAP_SIZE = 300;
static const int FRAME_CAMERA_WIDTH = 480, FRAME_CAMERA_HEIGHT = 300;
static const double FRAME_MAP_MIN_METRES = 600.0;
static const double FRAME_MAP_ACROSS_SECONDS = 30.0;  // of flight: a pass fills the map
static const double METRES_PER_SECOND_PER_KNOT = 1852.0 / 3600.0;
// The longest run, in ticks: every tick's row stays in memory for the summary and the plot,
// and a 32-bit process has 2 GB; a gigabyte of rows is about six days of flight.
static const double MOST_TICKS = static_cast<double>((size_t{1} << 30) / sizeof(TraceRow));

static std::string FramesFolder(const Options& options)
{
    return options.OutFolder + "/" + Session.Flight.Name + "-frames";
}

// One frame of the film: the map around the aircraft on the left, what the viewpoint sees
// on the right.
static Image ComposeFrame(void)
{
    Image frame = Image_Make(FRAME_MAP_SIZE + FRAME_CAMERA_WIDTH, FRAME_CAMERA_HEIGHT);
    Image map = Image_Make(FRAME_MAP_SIZE, FRAME_MAP_SIZE);
    Image camera = Image_Make(FRAME_CAMERA_WIDTH, FRAME_CAMERA_HEIGHT);
    const double across = std::fmax(FRAME_MAP_MIN_METRES,
                                    HostAircraft.SpeedKnots * METRES_PER_SECOND_PER_KNOT * FRAME_MAP_ACROSS_SECONDS);
    Render_Map(&map, Session.Flight, Session.Map, HostAircraft, Session.View, Session.ViewWritten, across);
    Render_Camera(&camera, Session.Flight, HostAircraft, Session.View, Session.ViewWritten);
    Image_Paste(&frame, map, 0, 0);
    Image_Paste(&frame, camera, FRAME_MAP_SIZE, 0);
    return frame;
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

static std::string SettingsTitle(const Options& options)
{
    std::string title = Session.Flight.Name + ":";
    for (const SettingName& s : SCENARIO_SETTING_NAMES) {
        long value = Scenario_Setting(Session.Flight, s.Name);
        for (const ScenarioSetting& set : options.Sets)
            if (set.Name == s.Name)
                value = set.Value;
        title += " " + std::string(s.Name + 5) + " " + std::to_string(value);  // without "FlyBy"
    }
    return title;
}

// What the run has written so far; a file that could not be written is named on stderr once
// and fails the run.
struct Outputs {
    std::vector<std::string> Written;
    bool Failed = false;
};

static void Record(Outputs* outputs, bool written, const std::string& path)
{
    if (written) {
        outputs->Written.push_back(path);
    } else {
        std::fprintf(stderr, "hostsim: cannot write %s\n", path.c_str());
        outputs->Failed = true;
    }
}

static bool WriteSummary(const std::string& path, const std::string& title, const std::vector<PassSummary>& passes)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    std::fprintf(file, "%s\n", title.c_str());
    Summary_Print(file, passes);
    const bool failed = std::ferror(file) != 0;
    return std::fclose(file) == 0 && !failed;
}

// Frames are numbered wide enough for a frame on every tick of the run, so that their names
// sort in the order they were taken.
static int FrameDigits(int64_t ticks)
{
    int digits = 1;
    for (int64_t most = 9; most < ticks; most = most * 10 + 9)
        ++digits;
    return digits < 4 ? 4 : digits;
}

int Headless_Run(HWND window, const Options& options)
{
    const double seconds = options.Seconds > 0.0 ? options.Seconds : Scenario_Seconds(Session.Flight);
    const double tickCount = std::ceil(seconds / SESSION_TICK_SECONDS - 1e-9);
    if (!(tickCount <= MOST_TICKS)) {
        std::fprintf(stderr, "hostsim: a flight of %.10g s is longer than a run holds (at most %.0f s: it keeps every tick)\n",
                     seconds, MOST_TICKS * SESSION_TICK_SECONDS);
        return 2;
    }
    const int64_t ticks = static_cast<int64_t>(tickCount);

    const std::string base = options.OutFolder + "/" + Session.Flight.Name;
    const std::string frames = FramesFolder(options);
    const bool wantFrames = options.FramesFor > 0.0;
    std::vector<std::string> folders = {options.OutFolder};
    if (wantFrames)
        folders.push_back(frames);
    for (const std::string& folder : folders)
        if (!Host_MakeFolder(folder)) {
            std::fprintf(stderr, "hostsim: cannot create %s\n", folder.c_str());
            return 1;
        }
    FILE* trace = std::fopen((base + ".csv").c_str(), "w");
    if (trace == nullptr) {
        std::fprintf(stderr, "hostsim: cannot write %s.csv\n", base.c_str());
        return 1;
    }
    Trace_WriteHeader(trace);
    Session.Rows.reserve(static_cast<size_t>(ticks));

    Outputs outputs;
    const int frameDigits = FrameDigits(ticks);
    const DWORD started = GetTickCount();
    int64_t framesWritten = 0;
    bool framesFailed = false;
    double nextFrameSeconds = 0.0;
    HostClock = CLOCK_AT_START;
    for (int64_t tick = 1; tick <= ticks; ++tick) {
        Flight_Advance(&HostAircraft, Session.Flight, SESSION_TICK_SECONDS);
        HostClock += SESSION_TICK_MILLISECONDS;
        const size_t seen = Session.Rows.size();
        PostMessageA(window, HOST_TICK_MESSAGE, 0, 0);
        if (!Pump())
            break;
        if (Session.Rows.size() > seen) {  // the window has observed the tick
            Trace_WriteRow(trace, Session.Rows.back());
            // A frame every FrameEvery seconds of flight, or on every tick when that is shorter.
            if (!framesFailed && HostAircraft.Seconds + 1e-9 >= nextFrameSeconds &&
                HostAircraft.Seconds <= options.FramesFor) {
                char name[48];
                std::snprintf(name, sizeof name, "/frame-%0*lld.ppm", frameDigits,
                              static_cast<long long>(framesWritten + 1));
                if (Image_WritePpm(ComposeFrame(), frames + name)) {
                    ++framesWritten;
                } else {
                    std::fprintf(stderr, "hostsim: cannot write %s%s\n", frames.c_str(), name);
                    framesFailed = true;  // one line for the lot; the run fails below
                }
                nextFrameSeconds += options.FrameEvery;  // behind the clock when shorter than a tick
            }
        }
        const int64_t tenths = tick * 10 / ticks;  // of the flight, on the stderr every time one more is flown
        if (tenths != (tick - 1) * 10 / ticks && tick < ticks)
            std::fprintf(stderr, "hostsim: %s: %lld0%% of %.10g s flown\n", Session.Flight.Name.c_str(),
                         static_cast<long long>(tenths), seconds);
    }
    const bool traceFailed = std::ferror(trace) != 0;
    Record(&outputs, std::fclose(trace) == 0 && !traceFailed, base + ".csv");

    const std::vector<PassSummary> passes = Summary_Passes(Session.Rows);
    const std::string title = SettingsTitle(options);
    Record(&outputs, Plot_Write(base + ".svg", title, Session.Rows, passes), base + ".svg");
    std::printf("%s\n%.0f s flown in %.1f s, %lld ticks, %ld variable lookups, %zu passes\n\n", title.c_str(),
                HostAircraft.Seconds, (GetTickCount() - started) / 1000.0, static_cast<long long>(ticks), HostLookups,
                passes.size());
    Summary_Print(stdout, passes);
    Record(&outputs, WriteSummary(base + "-summary.txt", title, passes), base + "-summary.txt");
    outputs.Failed = outputs.Failed || framesFailed;
    if (framesWritten > 0 && !framesFailed)
        outputs.Written.push_back(std::to_string(framesWritten) + " frames in " + frames);

    if (!outputs.Written.empty()) {
        std::printf("\nwritten:");
        for (size_t i = 0; i < outputs.Written.size(); ++i)
            std::printf("%s %s", i > 0 ? "," : "", outputs.Written[i].c_str());
        std::printf("\n");
    }
    if (passes.empty())
        std::printf("no pass: the module never wrote the viewpoint (is FlyByActive 0?)\n");
    return outputs.Failed ? 1 : 0;
}
