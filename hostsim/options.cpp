// The stand-in host's command line.
#include "hostsim/options.h"

#include <cmath>
#include <cstdlib>

extern const char OPTIONS_USAGE[] =
    "Usage: hostsim [OPTIONS] [SCENARIO]\n"
    "\n"
    "Loads the modules of a modules folder (the built Tailwisp.dll by default) into a stand-in\n"
    "of the simulator and flies the aircraft of SCENARIO (default: scenarios\\circuit.txt next\n"
    "to this program) for them.\n"
    "\n"
    "Without --headless a window shows a map of the track with the viewpoint and its sight\n"
    "line, and what the viewpoint sees; the module's menu is under Views > Tail&wisp.\n"
    "\n"
    "  --headless           fly in simulated time, as fast as possible, and write\n"
    "                       OUT\\NAME.csv (trace), OUT\\NAME.svg (plot), OUT\\NAME-frames\\*.ppm\n"
    "                       (camera-view frames) and OUT\\NAME-summary.txt; print the summary\n"
    "  --out FOLDER         where --headless writes (default: out)\n"
    "  --modules FOLDER     folder of the modules to load (default: modules next to this program)\n"
    "  --set NAME=VALUE     write a module setting to the registry before loading, after those\n"
    "                       of the scenario (FlyByActive, FlyByDuration, FlyByRelAltitude,\n"
    "                       FlyByMinDistance, FlyByCameraPlacement, FlyByTravelling)\n"
    "  --seconds S          fly S seconds instead of the scenario's length\n"
    "  --frame-every S      headless: one camera-view frame every S simulated seconds (0.25)\n"
    "  --frames-for S       headless: frames for the first S seconds only (40; 0: none)\n"
    "  --frame-passes LIST  headless: frames of these passes only, instead of --frames-for:\n"
    "                       their numbers as the summary gives them, such as 2,6,26\n"
    "  --choose ITEM        interactive: choose a module command after --after seconds, as\n"
    "                       the menu does: toggle, configure or about\n"
    "  --open-menu          interactive: open Views > Tail&wisp after --after seconds\n"
    "  --after S            (1.5)\n"
    "  --quit-after S       interactive: end the program after S seconds, whatever is open\n"
    "  --screenshot FILE    interactive: just before --quit-after ends it, save the screen\n"
    "                       around the window (menus and dialogs included) as a PPM file\n"
    "  --help               this text\n";

static const long MOST_PASS_NUMBER = 1000000000;

static bool Fail(std::string* problem, const std::string& text)
{
    *problem = text;
    return false;
}

static bool Number(const char* text, double* value)
{
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(*value) && *value >= 0.0;
}

// "2,6,26": pass numbers from 1 up, separated by commas.
static bool PassNumbers(const char* text, std::vector<int>* passes)
{
    passes->clear();
    for (const char* at = text;; ++at) {
        char* end = nullptr;
        const long number = std::strtol(at, &end, 10);
        if (end == at || *at == '-' || *at == '+' || number < 1 || number > MOST_PASS_NUMBER)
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
    return Scenario_ParseSetting(text.substr(0, equals), text.substr(equals + 1), setting, error);
}

bool Options_Parse(int argc, const char* const* argv, Options* o, bool* help, std::string* problem)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        double value = 0.0;
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            *help = true;
            return true;
        } else if (arg == "--headless") {
            o->Headless = true;
        } else if (arg == "--open-menu") {
            o->OpenMenu = true;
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
        } else if (arg == "--choose" && hasValue) {
            o->Choose = argv[++i];
            if (o->Choose != "toggle" && o->Choose != "configure" && o->Choose != "about")
                return Fail(problem, "--choose " + o->Choose + ": expected toggle, configure or about");
        } else if ((arg == "--seconds" || arg == "--frame-every" || arg == "--frames-for" || arg == "--after" ||
                    arg == "--quit-after") && hasValue) {
            if (!Number(argv[++i], &value))
                return Fail(problem, arg + " " + argv[i] + ": expected a number of seconds");
            double* target = arg == "--seconds" ? &o->Seconds : arg == "--frame-every" ? &o->FrameEvery
                           : arg == "--frames-for" ? &o->FramesFor : arg == "--after" ? &o->After : &o->QuitAfter;
            *target = value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Fail(problem, "unknown option " + arg + ", or it lacks its value (see --help)");
        } else if (o->ScenarioPath.empty()) {
            o->ScenarioPath = arg;
        } else {
            return Fail(problem, "one scenario only (" + o->ScenarioPath + " and " + arg + " given)");
        }
    }
    if (o->FrameEvery <= 0.0)
        o->FrameEvery = 0.25;
    return true;
}
