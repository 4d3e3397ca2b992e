// The flight flown, scripted or recorded: one face over the two models.
#include "hostsim/flight/flight.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

Flight Flight_OfScenario(const Scenario& scenario)
{
    Flight flight;
    static_cast<Scenery&>(flight) = scenario;
    flight.Name = scenario.Name;
    flight.Kind = FLIGHT_SCRIPTED;
    flight.Script = scenario;
    return flight;
}

Flight Flight_OfLog(const IgcTrack& log, const std::string& name)
{
    Flight flight;
    flight.Name = name;
    flight.Kind = FLIGHT_RECORDED;
    flight.Recording = Recorded_Flight(log);
    static_cast<Scenery&>(flight) = Recorded_Scenery(flight.Recording);
    flight.Script.Name = name;
    return flight;
}

static std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// A recorder's file: the name ends in ".igc", as recorders and their programs write it, in
// either case.
static bool IsRecording(const std::string& path)
{
    static const char EXTENSION[] = ".igc";
    const size_t length = sizeof EXTENSION - 1;
    if (path.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = path[path.size() - length + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != EXTENSION[i])
            return false;
    }
    return true;
}

// stat for the path's own characters: Windows' C library takes the wide form for them.
#ifdef _WIN32
typedef struct _stat64 FileStat;
static int Stat(const std::filesystem::path& file, FileStat* about)
{
    return _wstat64(file.c_str(), about);
}
#else
typedef struct stat FileStat;
static int Stat(const std::filesystem::path& file, FileStat* about)
{
    return stat(file.c_str(), about);
}
#endif

bool Flight_Load(const std::string& path, Flight* flight, std::string* error)
{
    // The path is UTF-8; on Windows it is given to the wide functions, so that a name outside
    // the ANSI code page is found.
    const std::filesystem::path file = std::filesystem::u8path(path);
    // What the path names, told apart before opening: a folder opens on some systems and
    // fails with "permission denied" on others.
    FileStat about;
    if (Stat(file, &about) != 0) {
        *error = path + (errno == ENOENT ? ": no such file" : std::string(": cannot open: ") + std::strerror(errno));
        return false;
    }
    if ((about.st_mode & S_IFMT) == S_IFDIR) {
        *error = path + ": a folder, not a flight file";
        return false;
    }
    if (about.st_size == 0) {
        *error = path + ": the file is empty";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const size_t slash = path.find_last_of("/\\");
    const std::string shown = slash == std::string::npos ? path : path.substr(slash + 1);
    if (IsRecording(path)) {
        IgcTrack log;
        if (!Igc_Parse(text.str(), shown, &log, error))
            return false;
        if (log.Fixes.size() < 2) {  // the others at its time, if any, are left out as repeated
            *error = shown + ":" + std::to_string(log.Fixes.front().Line) +
                     ": the only fix at its time: a recorded flight needs two to fly from one to the other";
            return false;
        }
        *flight = Flight_OfLog(log, BaseName(path));
        return true;
    }
    Scenario scenario;
    if (!Scenario_Parse(text.str(), shown, &scenario, error))
        return false;
    scenario.Name = BaseName(path);
    *flight = Flight_OfScenario(scenario);
    return true;
}

FlightState Flight_Start(const Flight& flight)
{
    return flight.Kind == FLIGHT_RECORDED ? Recorded_Start(flight.Recording) : Scripted_Start(flight.Script);
}

void Flight_Advance(FlightState* state, const Flight& flight, double seconds)
{
    if (flight.Kind == FLIGHT_RECORDED)
        Recorded_Advance(state, flight.Recording, seconds);
    else
        Scripted_Advance(state, flight.Script, seconds);
}

bool Flight_Finished(const FlightState& state, const Flight& flight)
{
    return flight.Kind == FLIGHT_RECORDED ? Recorded_Finished(state, flight.Recording) : Scripted_Finished(state, flight.Script);
}

double Flight_Seconds(const Flight& flight)
{
    return flight.Kind == FLIGHT_RECORDED ? Recorded_Seconds(flight.Recording) : Scripted_Seconds(flight.Script);
}

FlightState Flight_At(const Flight& flight, double seconds, double stepSeconds)
{
    const double target = std::clamp(seconds, 0.0, Flight_Seconds(flight));
    FlightState state = Flight_Start(flight);
    // Step by step, as the host's ticks fly it: a scenario's turns and climbs are integrated
    // so, and an aircraft that stands on a recorded stretch keeps the heading it came with.
    const int64_t steps = static_cast<int64_t>(std::floor(target / stepSeconds));
    for (int64_t i = 0; i < steps; ++i)
        Flight_Advance(&state, flight, stepSeconds);
    if (target > state.Seconds)
        Flight_Advance(&state, flight, target - state.Seconds);
    return state;
}

// ---- Playback ---------------------------------------------------------------------------------

// Owed time under this is rounding, not flight: no step is made of it.
static const double PLAYBACK_LEAST_STEP_SECONDS = 1e-6;

int Flight_PlaybackSpeed(int speed)
{
    return std::clamp(speed, FLIGHT_SLOWEST_PLAYBACK, FLIGHT_FASTEST_PLAYBACK);
}

void Flight_PlaybackOwe(FlightPlayback* playback, double wallSeconds)
{
    if (wallSeconds > 0.0)
        playback->Owed += wallSeconds * Flight_PlaybackSpeed(playback->Speed);
}

double Flight_PlaybackStep(FlightPlayback* playback, double stepSeconds)
{
    if (playback->Owed < PLAYBACK_LEAST_STEP_SECONDS) {
        playback->Owed = 0.0;
        return 0.0;
    }
    const double steps = std::ceil(playback->Owed / stepSeconds - PLAYBACK_LEAST_STEP_SECONDS);
    const double step = steps > 1.0 ? playback->Owed / steps : playback->Owed;
    playback->Owed -= step;
    playback->ClockSeconds += step;
    return step;
}

void Flight_PlaybackHold(FlightPlayback* playback, double seconds)
{
    playback->ClockSeconds += seconds;
}

uint32_t Flight_PlaybackClock(const FlightPlayback& playback, uint32_t startMilliseconds)
{
    const double milliseconds = std::floor(playback.ClockSeconds * 1000.0 + 0.5);
    return startMilliseconds + static_cast<uint32_t>(static_cast<uint64_t>(milliseconds));
}
