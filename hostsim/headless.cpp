// The headless run: the flight in simulated time, and its files: the trace, the plot, the
// summary and the camera-view frames.
#include "hostsim/headless.h"

#include <cmath>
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

int Headless_Run(HWND window, const Options& options)
{
    const std::string base = options.OutFolder + "/" + Session.Flight.Name;
    const std::string frames = FramesFolder(options);
    if (!Host_MakeFolder(options.OutFolder) || (options.FramesFor > 0.0 && !Host_MakeFolder(frames))) {
        std::fprintf(stderr, "hostsim: cannot create %s\n", frames.c_str());
        return 1;
    }
    FILE* trace = std::fopen((base + ".csv").c_str(), "w");
    if (trace == nullptr) {
        std::fprintf(stderr, "hostsim: cannot write %s.csv\n", base.c_str());
        return 1;
    }
    Trace_WriteHeader(trace);

    const double seconds = options.Seconds > 0.0 ? options.Seconds : Scenario_Seconds(Session.Flight);
    const long ticks = static_cast<long>(std::ceil(seconds / SESSION_TICK_SECONDS - 1e-9));
    const long progressEvery = ticks / 10 > 0 ? ticks / 10 : 1;
    const DWORD started = GetTickCount();
    int framesWritten = 0;
    double nextFrameSeconds = 0.0;
    HostClock = CLOCK_AT_START;
    for (long tick = 1; tick <= ticks; ++tick) {
        Flight_Advance(&HostAircraft, Session.Flight, SESSION_TICK_SECONDS);
        HostClock += SESSION_TICK_MILLISECONDS;
        const size_t seen = Session.Rows.size();
        PostMessageA(window, HOST_TICK_MESSAGE, 0, 0);
        if (!Pump())
            break;
        if (Session.Rows.size() > seen) {  // the window has observed the tick
            Trace_WriteRow(trace, Session.Rows.back());
            if (HostAircraft.Seconds + 1e-9 >= nextFrameSeconds && HostAircraft.Seconds <= options.FramesFor) {
                char name[32];
                std::snprintf(name, sizeof name, "/frame-%04d.ppm", ++framesWritten);
                if (!Image_WritePpm(ComposeFrame(), frames + name))
                    std::fprintf(stderr, "hostsim: cannot write %s%s\n", frames.c_str(), name);
                nextFrameSeconds += options.FrameEvery;
            }
        }
        if (tick % progressEvery == 0 && tick < ticks)
            std::fprintf(stderr, "hostsim: %s: %.0f of %.0f s flown\n", Session.Flight.Name.c_str(), HostAircraft.Seconds, seconds);
    }
    std::fclose(trace);

    const std::vector<PassSummary> passes = Summary_Passes(Session.Rows);
    const std::string title = SettingsTitle(options);
    if (!Plot_Write(base + ".svg", title, Session.Rows, passes))
        std::fprintf(stderr, "hostsim: cannot write %s.svg\n", base.c_str());
    std::printf("%s\n%.0f s flown in %.1f s, %ld ticks, %ld variable lookups, %zu passes\n\n", title.c_str(),
                HostAircraft.Seconds, (GetTickCount() - started) / 1000.0, ticks, HostLookups, passes.size());
    Summary_Print(stdout, passes);
    FILE* summary = std::fopen((base + "-summary.txt").c_str(), "w");
    if (summary != nullptr) {
        std::fprintf(summary, "%s\n", title.c_str());
        Summary_Print(summary, passes);
        std::fclose(summary);
    }
    std::printf("\nwritten: %s.csv, %s.svg, %s-summary.txt", base.c_str(), base.c_str(), base.c_str());
    if (framesWritten > 0)
        std::printf(", %d frames in %s", framesWritten, frames.c_str());
    std::printf("\n");
    if (passes.empty())
        std::printf("no pass: the module never wrote the viewpoint (is FlyByActive 0?)\n");
    return 0;
}
