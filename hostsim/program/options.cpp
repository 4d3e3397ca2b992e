// The stand-in host's command line.
#include "hostsim/program/options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "hostsim/flight/flight.h"
#include "hostsim/flight/words.h"
#include "hostsim/host/host_side.h"
#include "hostsim/host/settings.h"
#include "hostsim/pictures/camera_view.h"
#include "hostsim/pictures/frame.h"

// The usage, the settings' names where SETTINGS stands.
static const char USAGE[] =
    "Usage: hostsim [OPTIONS] [SCENARIO]\n"
    "\n"
    "Loads the modules of a modules folder (the built Tailwisp.dll by default) into a stand-in\n"
    "of the simulator and flies the aircraft of SCENARIO (default: scenarios\\circuit.txt next\n"
    "to this program) for them. A SCENARIO whose name ends in .igc is a recorded flight:\n"
    "a flight recorder's IGC file, flown through its fixes. Faults of the log are left out\n"
    "and reported with their line and time: a time out of the run of its neighbours, a last\n"
    "record cut short, and a position out of reach: over 100 m from the fix before at more\n"
    "than 4 times the log's fast pace (the 95th percentile of its speeds between fixes), when\n"
    "the track comes back within 8 fixes. A file that holds a zero byte is not a text file\n"
    "and is refused.\n"
    "\n"
    "Without --headless a window shows a map of the track with the viewpoint and its sight\n"
    "line, and what the viewpoint sees; the module's menu is the Tailwisp pop-up under Views.\n"
    "\n"
    "  --headless           fly in simulated time, as fast as possible, and write\n"
    "                       OUT\\NAME.csv (trace), OUT\\NAME.svg (plot), OUT\\NAME-frames\\*.ppm\n"
    "                       (camera-view frames) and OUT\\NAME-summary.txt; print the summary.\n"
    "                       What an earlier run left under these names is removed first; each\n"
    "                       file is written as NAME...partial and renamed once the run is\n"
    "                       complete. An interrupted run says so, exits with 1 and leaves\n"
    "                       only the .partial files\n"
    "  --queue-every-tick   headless: every tick through the platform's message queue, as\n"
    "                       in the window; otherwise most are handed to the modules' hooks\n"
    "                       directly: the same ticks, many times faster under Wine\n"
    "  --out FOLDER         where --headless writes (default: out)\n"
    "  --modules FOLDER     folder of the modules to load (default: modules next to this program)\n"
    "  --set NAME=VALUE     write a module setting to the registry before loading, after those\n"
    "                       of the scenario; NAME is one of SETTINGS\n"
    "  --write-settings     TailwispPreview: write the scenario's settings and those of --set\n"
    "                       as the stand-in host always does; without it the preview writes\n"
    "                       none and the module flies with the registry's\n"
    "  --seconds S          fly S seconds, 0 to 86400 (default 0: the whole scenario); a\n"
    "                       recorded flight stops at its last fix, and says so\n"
    "  --frame-every S      headless: one camera-view frame every S simulated seconds,\n"
    "                       0.05 to 3600 (0.25)\n"
    "  --frames-for S       headless: frames for the first S seconds only, 0 to 86400\n"
    "                       (40; 0: none)\n"
    "  --frame-passes LIST  headless: frames of these passes only, instead of --frames-for:\n"
    "                       their numbers as the summary gives them, such as 2,6,26\n"
    "  --zoom Z             headless: the frames' camera view at zoom Z, 0.25 to 8 (1: the\n"
    "                       simulator's default view, taken as 60 degrees across)\n"
    "                       A run writes at most 1000 frames (742 MB); one that could write\n"
    "                       more is refused before it starts\n"
    "  --playback-speed N   interactive: fly N times as fast as real time, 1 to 32 (1); the\n"
    "                       module's clock runs with the flight, so each pass lasts what it\n"
    "                       lasts at 1x, in flight time. In the window: World > Playback\n"
    "                       speed, or the keys + and -\n"
    "  --go-to S            interactive: after --after seconds, put the aircraft S seconds\n"
    "                       into the flight, 0 to 86400, as the slider under the status does\n"
    "  --choose ITEM        interactive: choose a module command after --after seconds, as\n"
    "                       the menu does: toggle, configure or about\n"
    "  --open-menu          interactive: open the Tailwisp pop-up after --after seconds\n"
    "  --after S            0 to 3600 (1.5)\n"
    "  --quit-after S       interactive: end the program after S seconds, whatever is open,\n"
    "                       0 to 86400 (0: never)\n"
    "  --screenshot FILE    interactive: just before --quit-after ends it, save the screen\n"
    "                       around the window (menus and dialogs included) as a PPM file\n"
    "  --help               this text\n";

// The preview's: what it takes, in its window (no --headless run and none of its files).
static const char PREVIEW_USAGE[] =
    "Usage: TailwispPreview [OPTIONS] [FLIGHT]\n"
    "\n"
    "Flies the Tailwisp.dll beside this program in a stand-in of the simulator, in its window:\n"
    "the circuit built in, or FLIGHT, a scenario (.txt) or a flight recorder's log (.igc).\n"
    "The module's menu is the Tailwisp pop-up under Views.\n"
    "\n"
    "  --playback-speed N   fly N times as fast as real time, 1 to 32 (1); each pass lasts\n"
    "                       what it lasts at 1x, in flight time. In the window: World >\n"
    "                       Playback speed, or the keys + and -\n"
    "  --go-to S            after --after seconds, put the aircraft S seconds into the flight,\n"
    "                       0 to 86400, as the slider under the status does\n"
    "  --write-settings     write the settings of FLIGHT and of --set to the registry before\n"
    "                       the module reads them; without it the preview writes none\n"
    "  --set NAME=VALUE     with --write-settings: a setting; NAME is one of SETTINGS\n"
    "  --modules FOLDER     fly the modules of FOLDER instead of the Tailwisp.dll beside it\n"
    "  --choose ITEM        choose a module command after --after seconds, as the menu\n"
    "                       does: toggle, configure or about\n"
    "  --open-menu          open the Tailwisp pop-up after --after seconds\n"
    "  --after S            0 to 3600 (1.5)\n"
    "  --quit-after S       end the program after S seconds, 0 to 86400 (0: never)\n"
    "  --screenshot FILE    just before --quit-after ends it, save the screen around the\n"
    "                       window as a PPM file\n"
    "  --help               this text\n";

static const char SETTINGS_MARK[] = "SETTINGS";
static const size_t USAGE_INDENT = 23;   // columns of an option's text
static const size_t USAGE_WIDTH = 92;    // the longest line, columns

std::string Options_Usage(bool preview)
{
    std::string usage = preview ? PREVIEW_USAGE : USAGE;
    const size_t mark = usage.find(SETTINGS_MARK);
    // The names, wrapped under the option's text.
    std::string names;
    size_t column = mark - usage.rfind('\n', mark) - 1;
    for (int i = 0; i < HOSTSIDE_SETTING_COUNT; ++i) {
        const std::string word = std::string(HOSTSIDE_SETTINGS[i].Name) + (i + 2 < HOSTSIDE_SETTING_COUNT ? "," : i + 1 < HOSTSIDE_SETTING_COUNT ? " or" : "");
        if (i > 0 && column + 1 + word.size() > USAGE_WIDTH) {
            names += "\n" + std::string(USAGE_INDENT, ' ');
            column = USAGE_INDENT;
        } else if (i > 0) {
            names += " ";
            ++column;
        }
        names += word;
        column += word.size();
    }
    return usage.replace(mark, sizeof SETTINGS_MARK - 1, names);
}

namespace {
// The options that take seconds, and the range each accepts (stated in the usage too).
struct SecondsOption {
    const char* Name;
    double Options::*Field;
    double Low, High;  // seconds, both allowed
};
}
static const double DAY_SECONDS = 86400.0;
static const double HOUR_SECONDS = 3600.0;
static const double MAX_RUN_SECONDS = DAY_SECONDS;  // what a run may fly
static const SecondsOption SECONDS_OPTIONS[] = {
    {"--seconds", &Options::Seconds, 0.0, MAX_RUN_SECONDS},
    {"--frame-every", &Options::FrameEvery, 0.05, HOUR_SECONDS},
    {"--frames-for", &Options::FramesFor, 0.0, DAY_SECONDS},
    {"--after", &Options::After, 0.0, HOUR_SECONDS},
    {"--quit-after", &Options::QuitAfter, 0.0, DAY_SECONDS},
    {"--go-to", &Options::GoTo, 0.0, DAY_SECONDS},
};
static const long MOST_PASS_NUMBER = 1000000000;

static bool Fail(std::string* problem, const std::string& text)
{
    *problem = text;
    return false;
}

// A decimal number within [low, high], the whole text and nothing else.
static bool Seconds(const char* text, double low, double high, double* value)
{
    return Words_ParseDecimal(text, value) && *value >= low && *value <= high;
}

static const SecondsOption* FindSecondsOption(const std::string& name)
{
    for (const SecondsOption& option : SECONDS_OPTIONS)
        if (name == option.Name)
            return &option;
    return nullptr;
}

// "2,6,26": pass numbers from 1 up, separated by commas.
static bool PassNumbers(const char* text, std::vector<int>* passes)
{
    passes->clear();
    for (const char* at = text;; ++at) {
        char* end = nullptr;
        const long number = std::strtol(at, &end, 10);
        if (end == at || *at < '0' || *at > '9' || number < 1 || number > MOST_PASS_NUMBER)
            return false;
        passes->push_back(static_cast<int>(number));
        at = end;
        if (*at == '\0')
            return true;
        if (*at != ',')
            return false;
    }
}

static bool ParseSet(const std::string& text, ScenarioSetting* setting, std::string* error)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        *error = "expected NAME=VALUE";
        return false;
    }
    return Settings_Parse(text.substr(0, equals), text.substr(equals + 1), setting, error);
}

// The options of an interactive run, which a headless one would ignore.
static const char* const INTERACTIVE_OPTIONS[] = {"--choose",     "--open-menu",      "--after", "--quit-after",
                                                  "--screenshot", "--playback-speed", "--go-to"};

static bool IsInteractive(const std::string& arg)
{
    for (const char* name : INTERACTIVE_OPTIONS)
        if (arg == name)
            return true;
    return false;
}

bool Options_Parse(int argc, const char* const* argv, Options* o, bool* help, std::string* problem)
{
    std::string interactive;  // the first option given that only an interactive run uses
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (interactive.empty() && IsInteractive(arg))
            interactive = arg;
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            *help = true;
            return true;
        } else if (arg == "--headless") {
            o->Headless = true;
        } else if (arg == "--open-menu") {
            o->OpenMenu = true;
        } else if (arg == "--queue-every-tick") {
            o->QueueEveryTick = true;
        } else if (arg == "--write-settings") {
            o->WriteSettings = true;
        } else if (arg == "--out" && hasValue) {
            o->OutFolder = argv[++i];
        } else if (arg == "--screenshot" && hasValue) {
            o->Screenshot = argv[++i];
        } else if (arg == "--modules" && hasValue) {
            o->ModulesFolder = argv[++i];
        } else if (arg == "--set" && hasValue) {
            ScenarioSetting setting;
            std::string error;
            if (!ParseSet(argv[++i], &setting, &error))
                return Fail(problem, std::string("--set ") + argv[i] + ": " + error);
            o->Sets.push_back(setting);
        } else if (arg == "--frame-passes" && hasValue) {
            if (!PassNumbers(argv[++i], &o->FramePasses))
                return Fail(problem, arg + " " + argv[i] + ": expected pass numbers such as 2,6,26");
        } else if (arg == "--playback-speed" && hasValue) {
            double speed = 0.0;
            if (!Words_ParseDecimal(argv[++i], &speed) || speed != std::floor(speed) || speed < FLIGHT_SLOWEST_PLAYBACK ||
                speed > FLIGHT_FASTEST_PLAYBACK)
                return Fail(problem, arg + " " + Words_Shown(argv[i]) + ": expected a whole number from " +
                                         std::to_string(FLIGHT_SLOWEST_PLAYBACK) + " to " +
                                         std::to_string(FLIGHT_FASTEST_PLAYBACK));
            o->PlaybackSpeed = static_cast<int>(speed);
        } else if (arg == "--choose" && hasValue) {
            o->Choose = argv[++i];
            if (o->Choose != "toggle" && o->Choose != "configure" && o->Choose != "about")
                return Fail(problem, "--choose " + o->Choose + ": expected toggle, configure or about");
        } else if (arg == "--zoom" && hasValue) {
            if (!Words_ParseDecimal(argv[++i], &o->Zoom) || !(o->Zoom >= CAMERA_VIEW_ZOOM_LEAST) ||
                !(o->Zoom <= CAMERA_VIEW_ZOOM_MOST)) {
                std::ostringstream text;
                text << "--zoom " << Words_Shown(argv[i]) << ": expected a zoom from " << CAMERA_VIEW_ZOOM_LEAST << " to "
                     << CAMERA_VIEW_ZOOM_MOST;
                return Fail(problem, text.str());
            }
        } else if (const SecondsOption* option = FindSecondsOption(arg); option != nullptr && hasValue) {
            double value = 0.0;
            if (!Seconds(argv[++i], option->Low, option->High, &value)) {
                std::ostringstream text;
                text << arg << " " << Words_Shown(argv[i]) << ": expected a number of seconds from " << option->Low
                     << " to " << option->High;
                return Fail(problem, text.str());
            }
            o->*option->Field = value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Fail(problem, "unknown option " + arg + ", or it lacks its value (see --help)");
        } else if (o->ScenarioPath.empty()) {
            o->ScenarioPath = arg;
        } else {
            return Fail(problem, "one scenario only (" + o->ScenarioPath + " and " + arg + " given)");
        }
    }
    if (o->Headless && !interactive.empty())
        return Fail(problem, interactive + " is for a run in the window; a --headless run has no window to do it in");
    return true;
}

// ---- Frames -------------------------------------------------------------------------------

static const double FRAME_MEGABYTES = FRAME_WIDTH * FRAME_HEIGHT * 3 / 1e6;  // a frame's PPM file, its pixels' bytes
static const double WHOLE_TICK_SLACK = 1e-9;  // seconds are decimal: 0.55 / 0.055 may fall a hair under 10

// Frames taken over `ticks` ticks: one on the first and then one each time a tick reaches the
// next frame's time, which moves on by `every` from the start (a frame late by part of a tick
// brings the next one closer), so one for each multiple of `every` up to the last tick; never
// more than a frame a tick.
static double FramesOver(double ticks, double every, double tickSeconds)
{
    if (ticks < 1.0)
        return 0.0;
    return std::fmin(ticks, std::floor(ticks * tickSeconds / every + WHOLE_TICK_SLACK) + 1.0);
}

long Options_MostFramesWritten(const Options& o, double seconds, double tickSeconds, double passSeconds)
{
    const double runTicks = std::ceil(seconds / tickSeconds - WHOLE_TICK_SLACK);
    double frames = 0.0;
    if (o.FramePasses.empty()) {
        // The ticks within the first FramesFor seconds.
        const double filmed = std::fmin(std::floor(o.FramesFor / tickSeconds + WHOLE_TICK_SLACK), runTicks);
        frames = FramesOver(filmed, o.FrameEvery, tickSeconds);
    } else {
        // A pass lasts the whole ticks that take the module's countdown below zero. Of the
        // passes asked for, those that can come in the run at all; each is filmed as if from
        // the start of a run, one frame more than from a start between ticks.
        const double passTicks = passSeconds > 0.0 ? std::floor(passSeconds / tickSeconds) + 1.0 : 1.0;
        const double runPasses = std::floor(runTicks / passTicks) + 1.0;
        const std::set<int> distinct(o.FramePasses.begin(), o.FramePasses.end());
        double passes = 0.0;
        for (int pass : distinct)
            passes += pass <= runPasses ? 1.0 : 0.0;
        frames = passes * FramesOver(passTicks, o.FrameEvery, tickSeconds);
    }
    return static_cast<long>(std::fmin(frames, 2147483647.0));
}

bool Options_CheckFrames(const Options& o, double seconds, double tickSeconds, double passSeconds, std::string* problem)
{
    const long frames = Options_MostFramesWritten(o, seconds, tickSeconds, passSeconds);
    if (frames <= OPTIONS_MOST_FRAMES)
        return true;
    std::ostringstream text;
    text << "--frame-every " << o.FrameEvery;
    if (o.FramePasses.empty())
        text << " --frames-for " << o.FramesFor;
    else
        text << " --frame-passes of " << o.FramePasses.size() << (o.FramePasses.size() == 1 ? " pass" : " passes");
    char figures[200];
    std::snprintf(figures, sizeof figures,
                  ": up to %ld frames (%.0f MB), more than the %ld frames (%.0f MB) a run may write: film a "
                  "frame less often, or fewer seconds or passes",
                  frames, static_cast<double>(frames) * FRAME_MEGABYTES, OPTIONS_MOST_FRAMES,
                  static_cast<double>(OPTIONS_MOST_FRAMES) * FRAME_MEGABYTES);
    return Fail(problem, text.str() + figures);
}

// ---- Seconds --------------------------------------------------------------------------------

bool Options_RunSeconds(const Options& options, double flightSeconds, bool recorded, double* seconds,
                        std::string* note, std::string* problem)
{
    const char* const flight = recorded ? "the recorded flight" : "the scenario";
    note->clear();
    *seconds = options.Seconds > 0.0 ? options.Seconds : flightSeconds;
    if (recorded && *seconds > flightSeconds) {
        char text[160];
        std::snprintf(text, sizeof text, "--seconds %.10g: %s ends at its last fix, %.10g s in; the run stops there",
                      options.Seconds, flight, flightSeconds);
        *note = text;
        *seconds = flightSeconds;
    }
    if (*seconds <= MAX_RUN_SECONDS)
        return true;
    char text[128];
    std::snprintf(text, sizeof text, "%s lasts %.0f s, more than a run may fly (%.0f s): give --seconds", flight,
                  flightSeconds, MAX_RUN_SECONDS);
    return Fail(problem, text);
}
