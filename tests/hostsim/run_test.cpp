// Headless runs of the stand-in host with the real module: each scenario flies to its end
// with the passes its length and FlyByDuration imply, every closest approach lies where the
// settings put it, the trace holds only finite values; a malformed scenario is refused, an
// output that cannot be written fails the run, and frames of chosen passes are all it films.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/flight.h"
#include "hostsim/host/host_side.h"
#include "hostsim/host/utf8_win32.h"
#include "hostsim/program/options.h"
#include "hostsim/record/passes.h"
#include "hostsim/record/trace.h"
#include "tests/hostsim/planted_log.h"
#include "tests/settings/settings_key.h"

static const double TICK_SECONDS = 0.055;  // the host's tick

struct Setting {
    const char* Name;
    long Value;
};

// One run: the scenario, the settings the host writes (all six, so that nothing left in the
// registry by an earlier run matters), and how long to fly (0: the scenario's length).
struct RunCase {
    const char* Scenario;
    Setting Settings[6];
    double Seconds;
};

static void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.Scenario;
    for (const Setting& s : c.Settings)
        *os << " " << s.Name << "=" << s.Value;
}

static long SettingOf(const RunCase& c, const char* name)
{
    for (const Setting& s : c.Settings)
        if (std::string(s.Name) == name)
            return s.Value;
    return 0;
}

static std::string TempFolder(const std::string& name)
{
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    return std::string(path) + "tailwisp-hostsim-" + name;
}

// Paths are UTF-8 here, as in the host.
static std::string ReadFile(const std::string& path)
{
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A host started with its output into a log file, and not yet waited for.
struct Host {
    PROCESS_INFORMATION Process = {};
    bool Started = false;
};

// Starts the host with `arguments`, its output into `log`. With `ownGroup` it is given a
// process group of its own, to which Ctrl-Break can be sent alone.
static Host StartHost(const std::string& arguments, const std::string& log, bool ownGroup = false)
{
    Host host;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(Utf8_ToWide(log).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return host;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::wstring command = Utf8_ToWide("\"" TAILWISP_HOSTSIM "\" " + arguments);
    host.Started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, ownGroup ? CREATE_NEW_PROCESS_GROUP : 0,
                                  nullptr, nullptr, &startup, &host.Process) != 0;
    CloseHandle(output);
    return host;
}

// The host's exit code, or -1 when it did not start or end within two minutes.
static long FinishHost(Host* host)
{
    if (!host->Started)
        return -1;
    long status = -1;
    if (WaitForSingleObject(host->Process.hProcess, 120000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(host->Process.hProcess, &code);
        status = static_cast<long>(code);
    } else {
        TerminateProcess(host->Process.hProcess, 99);
    }
    CloseHandle(host->Process.hProcess);
    CloseHandle(host->Process.hThread);
    host->Started = false;
    return status;
}

// Runs the host with `arguments`, its output into `log`; the exit code, or -1 when it did
// not start or end within two minutes.
static long RunHost(const std::string& arguments, const std::string& log)
{
    Host host = StartHost(arguments, log);
    return FinishHost(&host);
}

static bool AllFinite(const TraceRow& r)
{
    const double values[] = {r.Seconds, r.AircraftLatitude, r.AircraftLongitude, r.AircraftAltitude, r.Heading,
                             r.Pitch, r.SpeedKnots, r.View.Latitude, r.View.Longitude, r.View.Altitude};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// What one run of a case gave: its trace and passes, or why there are none.
struct RunResult {
    std::string Failure;  // empty when the run and its reading succeeded
    std::vector<TraceRow> Rows;
    std::vector<PassSummary> Passes;
    double Seconds = 0;
};

static std::string RunName(const RunCase& c)
{
    return std::string(c.Scenario) + (SettingOf(c, "FlyByTravelling") ? "-travelling" : "") + "-" +
           std::to_string(SettingOf(c, "FlyByDuration"));
}

static std::string LineStarting(const std::string& text, const std::string& start);
static void MakeFolders(const std::string& path);
static HWND HostWindow(DWORD processId);

// A scenario of scenarios/ by its name, or a recorded flight of the tests' data by its file's.
static bool IsRecording(const RunCase& c)
{
    const std::string name = c.Scenario;
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".igc") == 0;
}

static std::string FlightPath(const RunCase& c)
{
    return IsRecording(c) ? std::string(TAILWISP_HOSTSIM_DATA) + "/" + c.Scenario
                          : std::string(TAILWISP_SCENARIOS) + "/" + c.Scenario + ".txt";
}

static std::string FlightName(const RunCase& c)
{
    const std::string name = c.Scenario;
    return IsRecording(c) ? name.substr(0, name.size() - 4) : name;
}

static RunResult Fly(const RunCase& c)
{
    RunResult result;
    const std::string out = TempFolder(RunName(c));
    std::string arguments = "--headless --frames-for 0 --out \"" + out + "\"";
    for (const Setting& s : c.Settings)
        arguments += std::string(" --set ") + s.Name + "=" + std::to_string(s.Value);
    if (c.Seconds > 0)
        arguments += " --seconds " + std::to_string(c.Seconds);
    const std::string scenarioPath = FlightPath(c);
    arguments += " \"" + scenarioPath + "\"";
    const std::string log = out + ".log";
    const long status = RunHost(arguments, log);
    std::string error;
    Flight flight;
    if (status != 0)
        result.Failure = "the host exited with " + std::to_string(status) + ":\n" + ReadFile(log);
    else if (!Trace_Read(out + "/" + FlightName(c) + ".csv", &result.Rows, &error))
        result.Failure = error;
    else if (result.Rows.empty())
        result.Failure = "an empty trace";
    else if (!Flight_Load(scenarioPath, &flight, &error))
        result.Failure = error;
    if (!result.Failure.empty())
        return result;
    result.Passes = Passes_Find(result.Rows);
    result.Seconds = c.Seconds > 0 ? c.Seconds : Flight_Seconds(flight);
    return result;
}

// Each case is flown once, by the first test that asks for it; the other tests of the case
// read the same run.
static const RunResult& RunOnce(const RunCase& c)
{
    static std::map<std::string, RunResult> runs;
    const std::string name = RunName(c);
    auto found = runs.find(name);
    if (found == runs.end())
        found = runs.emplace(name, Fly(c)).first;
    return found->second;
}

class HostRun : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override
    {
        const RunCase& c = GetParam();
        const RunResult& run = RunOnce(c);
        ASSERT_EQ("", run.Failure);
        Rows = run.Rows;
        Passes = run.Passes;
        Seconds = run.Seconds;
        Duration = SettingOf(c, "FlyByDuration");
        MinDistance = SettingOf(c, "FlyByMinDistance");
    }

    // The lead distance the module works out for a speed in knots, metres.
    double Lead(double knots) const { return std::fmax(knots * Duration / 3.6, static_cast<double>(MinDistance)); }

    std::vector<TraceRow> Rows;
    std::vector<PassSummary> Passes;
    double Seconds = 0;
    long Duration = 0;
    long MinDistance = 0;
};

// The runs with travelling off, and those with it on: each kind has a test of its own.
class HostRunFixed : public HostRun {};
class HostRunTravelling : public HostRun {};

TEST_P(HostRun, FliesToTheEndWithFiniteValuesOnly)
{
    EXPECT_NEAR(Seconds, Rows.back().Seconds, TICK_SECONDS);
    for (const TraceRow& row : Rows)
        ASSERT_TRUE(AllFinite(row)) << "at " << row.Seconds << " s";
    EXPECT_TRUE(Rows.front().PassStart) << "the first tick starts a pass";
}

TEST_P(HostRun, PassesAsTheDurationImplies)
{
    // A pass lasts the whole ticks that take the countdown below zero: floor(D / tick) + 1
    // of them. The first starts on the first tick.
    const double period = (std::floor(Duration / TICK_SECONDS) + 1) * TICK_SECONDS;
    const long expected = static_cast<long>(std::floor((Rows.back().Seconds - Rows.front().Seconds) / period + 1e-6)) + 1;
    EXPECT_EQ(expected, static_cast<long>(Passes.size())) << "pass period " << period << " s";
    for (size_t i = 1; i < Passes.size(); ++i)
        EXPECT_NEAR(period, Passes[i].StartSeconds - Passes[i - 1].StartSeconds, 1e-3) << "pass " << Passes[i].Number;
}

// Travelling off: on a straight pass the aircraft misses the viewpoint by a tenth of the lead
// distance, on the pass's side, just after the middle of the pass; on every pass the
// viewpoint stands as high as the pitch and FlyByRelAltitude put it.
TEST_P(HostRunFixed, ClosestApproachesWhereTheSettingsPutThem)
{
    const RunCase& c = GetParam();
    const long placement = SettingOf(c, "FlyByCameraPlacement");
    const double relative = SettingOf(c, "FlyByRelAltitude") * 0.3048;
    int checked = 0, rights = 0, lefts = 0;
    for (const PassSummary& p : Passes) {
        if (!p.Complete)
            continue;
        SCOPED_TRACE(testing::Message() << "pass " << p.Number << " at " << p.StartSeconds << " s");
        // The viewpoint's height: the aircraft's at the start, plus half the rise over the
        // pitched lead distance, plus FlyByRelAltitude; here seen from the aircraft at its
        // closest approach.
        const TraceRow* start = nullptr;
        const TraceRow* closest = nullptr;
        for (const TraceRow& r : Rows) {
            if (r.Pass == p.Number && r.PassStart)
                start = &r;
            if (r.Pass == p.Number && r.Seconds == p.ClosestSeconds)
                closest = &r;
        }
        ASSERT_NE(nullptr, start);
        ASSERT_NE(nullptr, closest);
        const double lead = Lead(p.SpeedKnots);
        const double rise = 0.5 * lead * std::sin(start->Pitch * 3.141592653589793 / 180.0);
        EXPECT_NEAR(start->AircraftAltitude + rise + relative - closest->AircraftAltitude, p.HeightMetres, 1.5);
        if (p.TurnDegrees > 1.0)
            continue;  // the miss and the time abeam hold for a straight pass
        ++checked;
        EXPECT_NEAR(lead / 10.0, p.ClosestMetres, 0.02 * lead / 10.0 + 1.0) << "lead " << lead << " m";
        EXPECT_LT(std::fabs(p.ClosestSeconds - p.StartSeconds - Duration * 1000.0 / 1852.0), 0.1 * Duration)
            << "abeam at 0.54 of the pass";
        if (placement == 0 || placement == 1) {
            EXPECT_EQ(placement == 0 ? +1 : -1, p.Side);
        }
        rights += p.Side > 0;
        lefts += p.Side < 0;
    }
    EXPECT_GT(checked, 0) << "no straight pass to check";
    if (placement == 2) {
        EXPECT_GT(rights, 0) << "random placement: some passes on the right";
        EXPECT_GT(lefts, 0) << "random placement: some passes on the left";
    }
}

// Travelling on: the viewpoint sits on the pass's anchor while the aircraft is further than
// FlyByMinDistance from it, and stands FlyByMinDistance - d aside at a distance d within it.
TEST_P(HostRunTravelling, TravellingViewpointWaitsOnTheTrackAndStepsAside)
{
    // Up to two units of latitude (about 2 m) between decoded positions.
    const double slack = 2.5;
    int checked = 0;
    for (const PassSummary& p : Passes) {
        if (!p.Complete)
            continue;
        SCOPED_TRACE(testing::Message() << "pass " << p.Number << " at " << p.StartSeconds << " s");
        const TraceRow* anchor = nullptr;
        double furthestAside = 0.0;
        for (const TraceRow& r : Rows) {
            if (r.Pass != p.Number)
                continue;
            if (r.PassStart)
                anchor = &r;
            const double d = Passes_Distance(anchor->View.Latitude, anchor->View.Longitude, r.AircraftLatitude, r.AircraftLongitude);
            const double aside = Passes_Distance(anchor->View.Latitude, anchor->View.Longitude, r.View.Latitude, r.View.Longitude);
            furthestAside = std::fmax(furthestAside, aside);
            if (d > MinDistance + slack) {
                ASSERT_LT(aside, slack) << "aircraft " << d << " m from the anchor at " << r.Seconds << " s";
            } else if (d < MinDistance - slack) {
                ASSERT_NEAR(MinDistance - d, aside, slack) << "at " << r.Seconds << " s";
            }
        }
        const double step = p.SpeedKnots * 1852.0 / 3600.0 * TICK_SECONDS;
        if (p.TurnDegrees < 1.0) {
            EXPECT_GT(furthestAside, MinDistance - step - slack) << "the aircraft passes over the anchor";
            ++checked;
        }
        EXPECT_LT(furthestAside, MinDistance + slack);
    }
    EXPECT_GT(checked, 0) << "no straight pass to check";
}

static const RunCase RUNS[] = {
    {"circuit", {{"FlyByActive", 1}, {"FlyByDuration", 10}, {"FlyByRelAltitude", 50}, {"FlyByMinDistance", 50},
                 {"FlyByCameraPlacement", 0}, {"FlyByTravelling", 0}}, 0},
    {"straight", {{"FlyByActive", 1}, {"FlyByDuration", 10}, {"FlyByRelAltitude", 0}, {"FlyByMinDistance", 50},
                  {"FlyByCameraPlacement", 1}, {"FlyByTravelling", 0}}, 0},
    {"straight", {{"FlyByActive", 1}, {"FlyByDuration", 8}, {"FlyByRelAltitude", 0}, {"FlyByMinDistance", 300},
                  {"FlyByCameraPlacement", 0}, {"FlyByTravelling", 1}}, 60},
    {"climb-descent", {{"FlyByActive", 1}, {"FlyByDuration", 10}, {"FlyByRelAltitude", 0}, {"FlyByMinDistance", 100},
                       {"FlyByCameraPlacement", 0}, {"FlyByTravelling", 1}}, 0},
    {"climb-descent", {{"FlyByActive", 1}, {"FlyByDuration", 15}, {"FlyByRelAltitude", -100}, {"FlyByMinDistance", 50},
                       {"FlyByCameraPlacement", 1}, {"FlyByTravelling", 0}}, 0},
    {"antimeridian", {{"FlyByActive", 1}, {"FlyByDuration", 10}, {"FlyByRelAltitude", 100}, {"FlyByMinDistance", 50},
                      {"FlyByCameraPlacement", 2}, {"FlyByTravelling", 0}}, 0},
    {"pole", {{"FlyByActive", 1}, {"FlyByDuration", 10}, {"FlyByRelAltitude", 0}, {"FlyByMinDistance", 50},
              {"FlyByCameraPlacement", 0}, {"FlyByTravelling", 0}}, 0},
    // A real recorder's log: on foot and standing as much as moving.
    {"marcourt.igc", {{"FlyByActive", 1}, {"FlyByDuration", 10}, {"FlyByRelAltitude", 50}, {"FlyByMinDistance", 50},
                      {"FlyByCameraPlacement", 0}, {"FlyByTravelling", 0}}, 0},
};
INSTANTIATE_TEST_SUITE_P(Scenarios, HostRun, testing::ValuesIn(RUNS));

// The scripted runs: their placements are checked against a flight known exactly, where a
// recorder's track wanders and stands.
static std::vector<RunCase> RunsWithTravelling(bool travelling)
{
    std::vector<RunCase> runs;
    for (const RunCase& c : RUNS)
        if ((SettingOf(c, "FlyByTravelling") != 0) == travelling && !IsRecording(c))
            runs.push_back(c);
    return runs;
}

// Most of a headless run's ticks go to the module's hooks directly, not through the queue:
// the module must see the same ticks either way.
TEST(HostRunDelivery, TicksHandedToTheHooksFlyAsQueuedOnes)
{
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/climb-descent.txt";
    std::string traces[2];
    for (int queued = 0; queued < 2; ++queued) {
        const std::string out = TempFolder(queued ? "delivery-queued" : "delivery-direct");
        const std::string log = out + ".log";
        ASSERT_EQ(0, RunHost(std::string("--headless --seconds 60 --frames-for 0 --set FlyByTravelling=1") +
                                 (queued ? " --queue-every-tick" : "") + " --out \"" + out + "\" \"" + scenario + "\"",
                             log))
            << ReadFile(log);
        traces[queued] = ReadFile(out + "/climb-descent.csv");
    }
    ASSERT_GT(traces[0].size(), 1000u);
    EXPECT_TRUE(traces[0] == traces[1]) << "the traces differ";
}

TEST(HostRunRecorded, TheSummarySaysWhatTheLogHeld)
{
    const RunCase& c = RUNS[sizeof RUNS / sizeof RUNS[0] - 1];
    ASSERT_TRUE(IsRecording(c));
    ASSERT_EQ("", RunOnce(c).Failure);
    const std::string summary = ReadFile(TempFolder(RunName(c)) + "/marcourt-summary.txt");
    EXPECT_EQ("recorded: 221 fixes from 10:34:11 to 10:37:51 UTC (220 s), GNSS altitudes; no gap, repeated fix, fault or "
              "midnight",
              LineStarting(summary, "recorded:"));
}
// The real log with a recorder's fault planted, flown headless at a pass every 10 s: the
// fault is said in the summary and not flown. Worked out by hand: a pass lasts floor(10 /
// 0.055) + 1 = 182 ticks, 10.01 s; the rows come at k * 0.055 s, k = 1 .. ceil(length /
// 0.055), so the whole log (220 s) is 4000 ticks with passes starting at 0.055 + 10.01 n up
// to 220, 22 of them, and the log cut at line 120 (110 s) 2000 ticks and 11 passes.
TEST(HostRunRecorded, ARealLogsFaultsAreReportedNotFlown)
{
    const struct {
        const char* Name;
        std::string Text;
        const char* Seconds;  // --seconds, "0" for the whole log
        const char* Flown;    // as the console says it
        size_t Passes;
        const char* Said;     // a line of the summary or the console
    } cases[] = {
        {"jump", PlantedLog_Line(40, "B1034420000000N00000000EA0016100331"), "0", "220 s flown", 22,
         "  positions out of reach (over 100 m from the fix before, more than 4 times the log's fast pace), left out: 1: "
         "10:34:42 (line 40) at "},
        {"out-of-order", PlantedLog_Line(120, "B2359595013184N00531333EA0002900197"), "0", "220 s flown", 22,
         "  times out of order (out of the run of the fixes around them), left out: 1: 23:59:59 (line 120)"},
        {"cut", PlantedLog_CutAt(120, 20), "0", "110 s flown", 11,
         "  the last record cut short, left out: line 120, a B record of 20 characters, fewer than its 35 columns"},
        {"midnight", PlantedLog_Shifted(10 * 3600 + 36 * 60), "0", "220 s flown", 22,
         "  midnights crossed (UTC), the next day's times taken: 1: 00:00:00 (line 118)"},
        {"past-the-end", PlantedLog_Read(), "3600", "220 s flown", 22,
         "hostsim: --seconds 3600: the recorded flight ends at its last fix, 220 s in; the run stops there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = std::string("planted-") + c.Name;
        const std::string out = TempFolder(name);
        const std::string path = out + ".igc";
        std::ofstream(path, std::ios::binary) << c.Text;
        const std::string log = out + ".log";
        ASSERT_EQ(0, RunHost("--headless --frames-for 0 --set FlyByDuration=10 --set FlyByTravelling=0 --seconds " +
                                 std::string(c.Seconds) + " --out \"" + out + "\" \"" + path + "\"",
                             log))
            << ReadFile(log);
        const std::string output = ReadFile(log);
        EXPECT_NE(std::string::npos, output.find(std::string(c.Flown) + " in ")) << output;
        const std::string summary = ReadFile(out + "/tailwisp-hostsim-" + name + "-summary.txt");
        EXPECT_NE(std::string::npos, (output + summary).find(c.Said)) << output << summary;
        std::vector<TraceRow> rows;
        std::string error;
        ASSERT_TRUE(Trace_Read(out + "/tailwisp-hostsim-" + name + ".csv", &rows, &error)) << error;
        const std::vector<PassSummary> passes = Passes_Find(rows);
        EXPECT_EQ(c.Passes, passes.size());
        for (const PassSummary& p : passes)  // at the log's 12 m/s at most, a lead of 65 m
            EXPECT_LT(p.LeadMetres, 70.0) << "pass " << p.Number;
        for (const TraceRow& row : rows)
            EXPECT_GT(row.AircraftAltitude, 150.0) << "at " << row.Seconds << " s";  // the log's lowest is 194 m
        DeleteFileA(path.c_str());
    }
}

// A module given a pass duration of 0 s starts a pass on every tick, each at a new viewpoint:
// every tick is counted as a pass, and the console says so.
TEST(HostRunPasses, APassEveryTickIsCountedAsTheModuleMadeThem)
{
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/straight.txt";
    for (const char* travelling : {"0", "1"}) {
        SCOPED_TRACE(testing::Message() << "travelling " << travelling);
        const std::string out = TempFolder(std::string("every-tick-") + travelling);
        const std::string log = out + ".log";
        ASSERT_EQ(0, RunHost(std::string("--headless --frames-for 0 --seconds 11 --set FlyByDuration=0 --set FlyByTravelling=") +
                                 travelling + " --out \"" + out + "\" \"" + scenario + "\"",
                             log))
            << ReadFile(log);
        std::vector<TraceRow> rows;
        std::string error;
        ASSERT_TRUE(Trace_Read(out + "/straight.csv", &rows, &error)) << error;
        ASSERT_EQ(200u, rows.size());  // ceil(11 / 0.055)
        EXPECT_EQ(200u, Passes_Find(rows).size());
        EXPECT_NE(std::string::npos, ReadFile(log).find("variable lookups, a new pass every tick: 200 viewpoints"))
            << ReadFile(log);
        EXPECT_EQ("a new pass every tick: 200 viewpoints", LineStarting(ReadFile(out + "/straight-summary.txt"), "a new pass"));
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, HostRunFixed, testing::ValuesIn(RunsWithTravelling(false)));
INSTANTIATE_TEST_SUITE_P(Scenarios, HostRunTravelling, testing::ValuesIn(RunsWithTravelling(true)));

TEST(HostRunRefuses, MalformedScenarioWithItsLine)
{
    const std::string path = TempFolder("malformed.txt");
    {
        std::ofstream file(path);
        file << "# a scenario with a typo\nstart 46.5 6.6 720 270\nleg 40 sped 90\n";
    }
    const std::string log = TempFolder("malformed.log");
    EXPECT_EQ(2, RunHost("--headless --frames-for 0 \"" + path + "\"", log));
    const std::string output = ReadFile(log);
    EXPECT_NE(std::string::npos, output.find("hostsim: tailwisp-hostsim-malformed.txt:3: expected \"leg SECONDS"))
        << output;
    DeleteFileA(path.c_str());
}


// A recorded flight the host cannot fly: one line with the file and line, exit 2, and the out
// folder as the earlier run left it, with no picture of this one, finished or partial.
TEST(HostRunRefuses, ABadRecordedFlightWithItsLine)
{
    const std::string fix = "B1034115012954N00530990EA0016100331\r\n";
    const struct { const char* Name; std::string Text; const char* Line; } cases[] = {
        {"not IGC", "start 46.5 6.6 720 270\r\nleg 40 speed 90\r\n",
         ":1: not an IGC file: its first record is not an A record (the recorder's)"},
        {"bad columns", "AXXX\r\n" + fix + "B10341250129\r\n" + fix, ":3: a B record of 12 characters, fewer than its 35 columns"},
        {"latitude out of range", "AXXX\r\n" + fix + "B1034129112954N00530990EA0016100331\r\n",
         ":3: a B record's latitude is out of range"},
        {"no fix", "AXXX\r\nHFDTE010121\r\n", ":2: no fix: the file holds no B record"},
    };
    const std::string out = TempFolder("bad-recording");
    MakeFolders(out);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = "bad-" + std::to_string(++number);
        const std::string path = TempFolder(name + ".igc");
        std::ofstream(path, std::ios::binary) << c.Text;
        const std::string log = TempFolder(name + ".log");
        EXPECT_EQ(2, RunHost("--headless --out \"" + out + "\" \"" + path + "\"", log));
        const std::string output = ReadFile(log);
        EXPECT_EQ("hostsim: tailwisp-hostsim-" + name + ".igc" + c.Line + "\r\n", output);  // one line
        for (const char* left : {".csv", ".svg", "-summary.txt", "-frames", ".csv.partial", "-frames.partial"})
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((out + "/" + name + left).c_str())) << left;
        DeleteFileA(path.c_str());
    }
}

// A path outside ASCII is taken in its characters, whatever the ANSI code page, and comes back
// in them (here UTF-8, as the log is a file): neither as the code page's raw bytes nor as '?'.
TEST(HostRunRefuses, NamesAPathOutsideAsciiInItsCharacters)
{
    // The flight's name: in the Western code page, and outside every code page but Greek's or
    // Japanese's ("flight" in both); what a narrow path would come back as instead: the raw bytes
    // of code page 1252, or '?' for each character outside it.
    const struct { const char* Name; const char* Wrong; } cases[] = {
        {u8"vol \u00e9", "vol \xe9"},
        {u8"\u03a0\u03c4\u03ae\u03c3\u03b7 \u98db\u884c", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = TempFolder(c.Name) + ".txt";
        std::ofstream(std::filesystem::u8path(path)) << "start 1 2 3 4\nfly 1\n";
        const std::string log = TempFolder("non-ascii.log");
        EXPECT_EQ(2, RunHost("--headless --frames-for 0 \"" + path + "\"", log));
        const std::string output = ReadFile(log);
        EXPECT_NE(std::string::npos, output.find("hostsim: tailwisp-hostsim-" + std::string(c.Name) + ".txt:2: unknown keyword \"fly\""))
            << output;
        EXPECT_EQ(std::string::npos, output.find(c.Wrong)) << output;
        DeleteFileW(Utf8_ToWide(path).c_str());
    }
}

// The window's title names a flight of a name outside ASCII in its characters (the window is an
// ANSI one: a name of the code page).
TEST(HostRunInteractive, TitleNamesAFlightOutsideAsciiInItsCharacters)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the name is of code page 1252, not " << GetACP();
    const std::string path = TempFolder(u8"titre \u00e9.txt");
    std::ofstream(std::filesystem::u8path(path)) << "start 46.5 6.6 720 270\nleg 60 speed 90\n";
    const std::string log = TempFolder("title.log");
    Host host = StartHost("--quit-after 20 \"" + path + "\"", log);
    ASSERT_TRUE(host.Started);
    HWND window = nullptr;
    for (int wait = 0; wait < 300 && window == nullptr && WaitForSingleObject(host.Process.hProcess, 100) == WAIT_TIMEOUT; ++wait)
        window = HostWindow(host.Process.dwProcessId);
    wchar_t title[256] = L"";
    if (window != nullptr)
        GetWindowTextW(window, title, 256);
    EXPECT_EQ(u8"Tailwisp stand-in host - tailwisp-hostsim-titre \u00e9", Utf8_FromWide(title)) << ReadFile(log);
    if (window != nullptr)
        PostMessageA(window, WM_CLOSE, 0, 0);
    FinishHost(&host);
    DeleteFileW(Utf8_ToWide(path).c_str());
}

// A run of a flight named outside ASCII into a folder of such a name writes all its files
// under those names. The pictures are opened with the C library's narrow fopen, so the name is
// one of the code page's.
TEST(HostRunOutputs, AllWrittenUnderANameOutsideAscii)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the names are of code page 1252, not " << GetACP();
    const std::string out = TempFolder(u8"sortie \u00e9");
    const std::string path = out + u8" vol \u00e9.txt";
    std::ofstream(std::filesystem::u8path(path)) << "start 46.5 6.6 720 270\nleg 5 speed 90\n";
    const std::string log = TempFolder("non-ascii-outputs.log");
    ASSERT_EQ(0, RunHost("--headless --frames-for 1 --out \"" + out + "\" \"" + path + "\"", log)) << ReadFile(log);
    const std::string base = out + u8"/tailwisp-hostsim-sortie \u00e9 vol \u00e9";
    for (const std::string& written : {base + ".csv", base + ".svg", base + "-summary.txt", base + "-frames/frame-0001.ppm"})
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Utf8_ToWide(written).c_str())) << written << "\n" << ReadFile(log);
    DeleteFileW(Utf8_ToWide(path).c_str());
}

// A scenario that names no setting flies with the module's defaults, whatever an earlier run
// left in the registry (here what climb-descent's leaves, and more): the module saves at unload
// what it was given, and the summary's header says the same.
TEST(HostRunSettings, UnnamedOnesAreTheDefaultsNotWhatTheRegistryHeld)
{
    const struct { const char* Name; const char* Left; const char* Default; } settings[] = {
        {"FlyByActive", "1", "1"},          {"FlyByDuration", "15", "10"},       {"FlyByRelAltitude", "-100", "0"},
        {"FlyByMinDistance", "100", "50"},  {"FlyByCameraPlacement", "1", "0"}, {"FlyByTravelling", "1", "0"},
    };
    for (const auto& s : settings)
        SettingsKey_WriteText(s.Name, s.Left);
    const std::string out = TempFolder("no-settings");
    const std::string path = out + ".txt";
    std::ofstream(path) << "start 46.5 6.6 720 270\nleg 25 speed 90\n";
    const std::string log = out + ".log";
    ASSERT_EQ(0, RunHost("--headless --frames-for 0 --out \"" + out + "\" \"" + path + "\"", log)) << ReadFile(log);
    for (const auto& s : settings)
        EXPECT_EQ(s.Default, SettingsKey_Saved(s.Name)) << s.Name;
    EXPECT_EQ("tailwisp-hostsim-no-settings: Active 1 (on), Duration 10 s, RelAltitude 0 ft (+0.0 m), MinDistance 50 m, "
              "CameraPlacement 0 (right), Travelling 0 (off)",
              LineStarting(ReadFile(out + "/tailwisp-hostsim-no-settings-summary.txt"), "tailwisp-hostsim-no-settings:"));
    // Travelling off: the viewpoint stays where each pass put it.
    std::vector<TraceRow> rows;
    std::string error;
    ASSERT_TRUE(Trace_Read(out + "/tailwisp-hostsim-no-settings.csv", &rows, &error)) << error;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (!rows[i].PassStart) {
            ASSERT_LT(Passes_Distance(rows[i - 1].View.Latitude, rows[i - 1].View.Longitude, rows[i].View.Latitude,
                                       rows[i].View.Longitude), 1.5) << "at " << rows[i].Seconds << " s";
        }
    }
    DeleteFileA(path.c_str());
}

// The window's menu command reaches the module as the simulator's would: "Activate Fly-by"
// chosen once turns the fly-by off, and the module saves that when the host ends.
TEST(HostRunInteractive, MenuCommandReachesTheModule)
{
    const std::string log = TempFolder("interactive.log");
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/circuit.txt";
    ASSERT_EQ(0, RunHost("--set FlyByActive=1 --choose toggle --after 1 --quit-after 2.5 \"" + scenario + "\"", log))
        << ReadFile(log);
    EXPECT_EQ("0", SettingsKey_Saved("FlyByActive"));
}

// Creates each folder of `path` ('/' between them) that is missing.
static void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/'); ; slash = path.find('/', slash + 1)) {
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
        if (slash == std::string::npos)
            break;
    }
}

// The line of `text` that begins with `start`, without its line end; empty when there is none.
static std::string LineStarting(const std::string& text, const std::string& start)
{
    const size_t at = text.find(start);
    if (at == std::string::npos)
        return "";
    const size_t end = text.find_first_of("\r\n", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// An output the run cannot write fails the run: a non-zero exit, one line naming it, and no
// "written" for it. The fixture puts a folder where the file would go (Blocked, under the out
// folder), or a file where the out folder would be (Blocked empty).
TEST(HostRunRefuses, OutputsItCannotWrite)
{
    // Blocked, start of the line that names it, the reason it ends with.
    const struct { const char* Blocked; const char* Line; const char* Reason; } cases[] = {
        {"", "hostsim: cannot create ", "a file of that name is in the way"},
        {"straight.csv", "hostsim: cannot write ", "a folder of that name is in the way"},
        {"straight.svg", "hostsim: cannot write ", "a folder of that name is in the way"},
        {"straight-summary.txt", "hostsim: cannot write ", "a folder of that name is in the way"},
        {"straight-frames/frame-0001.ppm", "hostsim: cannot write ", "a folder of that name is in the way"},
    };
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/straight.txt";
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.Blocked != '\0' ? c.Blocked : "the out folder");
        const std::string out = TempFolder("blocked-" + std::to_string(++number));
        if (*c.Blocked == '\0') {
            RemoveDirectoryA(out.c_str());
            std::ofstream(out) << "a file, not a folder\n";
        } else {
            MakeFolders(out + "/" + c.Blocked);
        }
        const std::string log = out + ".log";
        const long status = RunHost("--headless --seconds 2 --frames-for 1 --out \"" + out + "\" \"" + scenario + "\"", log);
        const std::string output = ReadFile(log);
        EXPECT_EQ(1, status) << output;
        const std::string line = LineStarting(output, c.Line);
        ASSERT_FALSE(line.empty()) << output;
        const std::string named = (*c.Blocked != '\0' ? std::string(c.Blocked) : out) + ": " + c.Reason;
        EXPECT_EQ(named, line.substr(line.size() - std::min(line.size(), named.size()))) << line;
        if (*c.Blocked != '\0') {
            EXPECT_EQ(std::string::npos, LineStarting(output, "written:").find(c.Blocked)) << output;
        }
    }
}

// --frame-passes films the passes asked for and nothing between them, at the frame rate
// asked for from the first tick of each.
TEST(HostRunFrames, OfTheChosenPassesOnly)
{
    const std::string out = TempFolder("frame-passes");
    const std::string frames = out + "/straight-frames";
    const auto name = [&](int number) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "/frame-%04d.ppm", number);
        return frames + stem;
    };
    for (int i = 1; i <= 1000; ++i)  // what an earlier run left
        DeleteFileA(name(i).c_str());
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/straight.txt";
    const std::string log = out + ".log";
    ASSERT_EQ(0, RunHost("--headless --set FlyByActive=1 --set FlyByDuration=10 --seconds 35 --frame-passes 1,3,999 "
                         "--frame-every 0.5 --out \"" + out + "\" \"" + scenario + "\"", log))
        << ReadFile(log);
    EXPECT_NE(std::string::npos, ReadFile(log).find("hostsim: --frame-passes: pass 999 never came (the run had 4)"))
        << ReadFile(log);
    // A pass lasts 10.01 s: 21 frames half a second apart in each of the two. Pass 2 as well
    // would make 63; the first 35 s, 70; a frame rate lost after the gap, hundreds.
    int count = 0;
    while (GetFileAttributesA(name(count + 1).c_str()) != INVALID_FILE_ATTRIBUTES)
        ++count;
    EXPECT_NEAR(42, count, 2);
    EXPECT_NE(std::string::npos, ReadFile(log).find(", " + std::to_string(count) + " frames in ")) << ReadFile(log);
}

// An aircraft at rest: the module puts the viewpoint at the same place on every pass, and each
// of those writes is a pass, as many as the duration implies; the count is given in words.
TEST(HostRunPasses, CountedFromTheModulesWritesWhenTheViewpointStaysPut)
{
    const std::string out = TempFolder("at-rest");
    const std::string path = out + ".txt";
    std::ofstream(path) << "start 46.5 6.6 720 270\nleg 60 speed 0\n";
    // Seconds flown, passes (a pass lasts 10.01 s: floor(10 / 0.055) + 1 ticks), the count as printed.
    const struct { const char* Seconds; size_t Passes; const char* Count; } cases[] = {
        {"60", 6, "variable lookups, 6 passes"}, {"5", 1, "variable lookups, 1 pass"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Seconds << " s");
        const std::string log = out + ".log";
        ASSERT_EQ(0, RunHost(std::string("--headless --frames-for 0 --seconds ") + c.Seconds + " --out \"" + out + "\" \"" +
                             path + "\"", log))
            << ReadFile(log);
        std::vector<TraceRow> rows;
        std::string error;
        ASSERT_TRUE(Trace_Read(out + "/tailwisp-hostsim-at-rest.csv", &rows, &error)) << error;
        EXPECT_EQ(c.Passes, Passes_Find(rows).size());
        const std::string output = ReadFile(log);
        const size_t at = output.find(c.Count);
        ASSERT_NE(std::string::npos, at) << output;
        const size_t end = at + std::strlen(c.Count);
        EXPECT_TRUE(end < output.size() && (output[end] == '\r' || output[end] == '\n')) << output;
    }
    DeleteFileA(path.c_str());
}

static bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The files of `folder` whose names match `pattern` (such as "frame-*").
static int CountFiles(const std::string& folder, const char* pattern)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do
        count += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// The number the run's "written:" line gives before " frames in "; -1 when it names none.
static long FramesReported(const std::string& output)
{
    const std::string line = LineStarting(output, "written:");
    const size_t at = line.find(" frames in ");
    if (at == std::string::npos)
        return -1;
    const size_t start = line.find_last_of(' ', at - 1) + 1;
    return std::atol(line.substr(start, at - start).c_str());
}

// A second run into the same folder leaves only its own files: fewer frames than the first
// run's (and none of the PNG files made of them), as many as it says, as many as the bound
// checked before a run allows.
TEST(HostRunOutputs, ARerunLeavesOnlyItsOwnFrames)
{
    const std::string out = TempFolder("rerun");
    const std::string frames = out + "/straight-frames";
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/straight.txt";
    const std::string log = out + ".log";
    // --frames-for, the frames it takes at --frame-every 0.1: the multiples of 0.1 s up to the last tick within it.
    const struct { const char* For; long Frames; } runs[] = {{"3", 30}, {"1", 10}};
    for (const auto& run : runs) {
        SCOPED_TRACE(testing::Message() << "--frames-for " << run.For);
        ASSERT_EQ(0, RunHost(std::string("--headless --seconds 4 --frame-every 0.1 --frames-for ") + run.For + " --out \"" +
                             out + "\" \"" + scenario + "\"", log))
            << ReadFile(log);
        EXPECT_EQ(run.Frames, FramesReported(ReadFile(log))) << ReadFile(log);
        EXPECT_EQ(run.Frames, CountFiles(frames, "frame-*"));
        Options options;
        options.FrameEvery = 0.1;
        options.FramesFor = std::atof(run.For);
        EXPECT_EQ(run.Frames, Options_MostFramesWritten(options, 4.0, TICK_SECONDS, 10.0));
        EXPECT_EQ(0, CountFiles(out, "*.partial"));
        std::ofstream(frames + "/frame-0099.png") << "a picture made of an earlier run's frame\n";
    }
}

struct WindowSearch {
    DWORD Process;
    HWND Found;
};

static BOOL CALLBACK FindHostWindow(HWND window, LPARAM parameter)
{
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD process = 0;
    char name[32] = "";
    GetWindowThreadProcessId(window, &process);
    GetClassNameA(window, name, sizeof name);
    if (process != search->Process || std::strcmp(name, "FS98MAIN") != 0)
        return TRUE;
    search->Found = window;
    return FALSE;
}

// The host's main window (its class is the simulator's), found among the windows of its process.
static HWND HostWindow(DWORD processId)
{
    WindowSearch search = {processId, nullptr};
    EnumWindows(FindHostWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// A run that does not end leaves no file that looks finished, nor those of an earlier run:
// its window closed (as when the session ends) it says it was interrupted and fails; killed
// (as when Wine loses its X connection) it says nothing. What it wrote keeps its temporary
// name. (Ctrl-C takes the same way out as a closed window, but Wine's GenerateConsoleCtrlEvent
// reaches no process started here.)
TEST(HostRunOutputs, AnInterruptedRunLeavesNothingThatLooksFinished)
{
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/straight.txt";
    // Its window closed (else killed).
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "window closed" : "killed");
        const std::string out = TempFolder(closed ? "interrupted" : "killed");
        const std::string base = out + "/straight";
        MakeFolders(base + "-frames");
        for (int number = 1; number <= 1000; ++number) {  // what this test left before: the frames it waits for are new
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%05d.ppm", number);
            DeleteFileA((base + "-frames.partial" + name).c_str());
        }
        for (const std::string& earlier : {base + ".csv", base + ".svg", base + "-summary.txt", base + "-frames/frame-0001.ppm"})
            std::ofstream(earlier) << "what an earlier run left\n";
        const std::string log = out + ".log";
        Host host = StartHost("--headless --seconds 3000 --frames-for 3000 --frame-every 10 --out \"" + out + "\" \"" +
                              scenario + "\"", log);
        ASSERT_TRUE(host.Started);
        // Well into the run: its trace begun, frames taken.
        for (int wait = 0; wait < 600 && CountFiles(base + "-frames.partial", "frame-*") < 3; ++wait)
            Sleep(100);
        EXPECT_GE(CountFiles(base + "-frames.partial", "frame-*"), 3) << ReadFile(log);
        if (closed)
            EXPECT_TRUE(PostMessageA(HostWindow(host.Process.dwProcessId), WM_CLOSE, 0, 0)) << GetLastError();
        else
            TerminateProcess(host.Process.hProcess, 99);
        const long status = FinishHost(&host);
        const std::string output = ReadFile(log);
        if (closed) {
            EXPECT_EQ(1, status) << output;
            EXPECT_NE(std::string::npos, output.find("hostsim: interrupted after ")) << output;
            EXPECT_EQ(std::string::npos, output.find("written:")) << output;
        }
        for (const std::string& finished : {base + ".csv", base + ".svg", base + "-summary.txt"})
            EXPECT_FALSE(Exists(finished)) << finished;
        EXPECT_EQ(0, CountFiles(base + "-frames", "frame-*"));
        EXPECT_TRUE(Exists(base + ".csv.partial"));
    }
}

// Frames past the limit are refused before the run writes anything, with the limit in the line.
TEST(HostRunRefuses, MoreFramesThanARunMayWrite)
{
    const std::string out = TempFolder("too-many-frames");
    RemoveDirectoryA(out.c_str());
    const std::string log = out + ".log";
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/circuit.txt";
    EXPECT_EQ(2, RunHost("--headless --frame-every 0.05 --frames-for 86400 --out \"" + out + "\" \"" + scenario + "\"", log));
    const std::string line = LineStarting(ReadFile(log), "hostsim: ");
    EXPECT_EQ(0u, line.find("hostsim: --frame-every 0.05 --frames-for 86400: up to ")) << line;
    EXPECT_NE(std::string::npos, line.find("more than the " + std::to_string(OPTIONS_MOST_FRAMES) + " frames")) << line;
    EXPECT_FALSE(Exists(out));
}

// The text of the status panel (the static control) of the host's window; empty before it is there.
static std::string StatusPanelText(DWORD processId)
{
    HWND window = HostWindow(processId);
    HWND panel = window != nullptr ? FindWindowExA(window, nullptr, "STATIC", nullptr) : nullptr;
    char text[1024] = "";
    if (panel != nullptr)
        GetWindowTextA(panel, text, sizeof text);
    return text;
}

// Runs the host in its window with `arguments` and reads its status panel until it holds
// `awaited`, or until the host ends; returns every text read, in order. With `key`, that key
// is pressed in the window once the panel first shows. Once the awaited text
// is there the window is closed, as a user closes it, rather than left to its --quit-after.
static std::string StatusUntil(const std::string& arguments, const std::string& awaited, const std::string& log,
                               WPARAM key = 0)
{
    Host host = StartHost(arguments, log);
    std::string texts, last;
    for (int wait = 0; wait < 300 && WaitForSingleObject(host.Process.hProcess, 100) == WAIT_TIMEOUT; ++wait) {
        const std::string now = StatusPanelText(host.Process.dwProcessId);
        if (key != 0 && !now.empty()) {  // a key pressed once the panel is there, `key` its virtual-key code
            PostMessageA(HostWindow(host.Process.dwProcessId), WM_KEYDOWN, key, 0);
            key = 0;
        }
        if (!now.empty() && now != last)
            texts += now + "----\r\n";
        last = now;
        if (now.find(awaited) != std::string::npos) {
            PostMessageA(HostWindow(host.Process.dwProcessId), WM_CLOSE, 0, 0);
            break;
        }
    }
    FinishHost(&host);
    return texts;
}

// The status panel says what the host's window shows of the flight: the fly-by switched off
// from the module's menu (or off from the start), and the flight begun again at the end of the
// scenario.
TEST(HostRunInteractive, StatusPanelShowsTheFlyBySwitchAndTheRestart)
{
    const std::string circuit = std::string(TAILWISP_SCENARIOS) + "/circuit.txt";
    const std::string shortFlight = TempFolder("short-flight.txt");
    std::ofstream(shortFlight) << "start 46.5 6.6 720 270\nleg 1.5 speed 90\n";
    // The run's arguments, a line the panel shows at first, the one it comes to.
    const struct { std::string Arguments, First, Then; } cases[] = {
        {"--set FlyByActive=1 --choose toggle --after 1.5 --quit-after 5 \"" + circuit + "\"", "fly-by: on",
         "fly-by: OFF (Activate Fly-by unchecked)"},
        {"--set FlyByActive=0 --quit-after 3 \"" + circuit + "\"", "fly-by: OFF", "fly-by: OFF"},
        {"--set FlyByActive=1 --quit-after 5 \"" + shortFlight + "\"", "flight 1\r\n",
         "flight 2: restarted at the end of the scenario"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const std::string log = TempFolder("status.log");
        const std::string texts = StatusUntil(c.Arguments, c.Then, log);
        const size_t first = texts.find(c.First);
        EXPECT_NE(std::string::npos, first) << texts << ReadFile(log);
        EXPECT_NE(std::string::npos, texts.find(c.Then, first == std::string::npos ? 0 : first)) << texts << ReadFile(log);
        // Before a flight's first pass the latest is the flight before's, and the panel says so.
        EXPECT_EQ(std::string::npos, texts.find("passes this flight: 0\r\nthe latest began")) << texts;
    }
    DeleteFileA(shortFlight.c_str());
}

// ---- A full disk ------------------------------------------------------------------------------

// A modules folder of the real module and, beside it, one that makes the host's files meet a
// full disk after TAILWISP_TEST_DISK_BYTES bytes.
static std::string FullDiskModules(void)
{
    const std::string folder = TempFolder("full-disk-modules");
    CreateDirectoryA(folder.c_str(), nullptr);
    CopyFileA(TAILWISP_MODULE, (folder + "\\Tailwisp.dll").c_str(), FALSE);
    CopyFileA(TAILWISP_FULL_DISK_MODULE, (folder + "\\full_disk_module.dll").c_str(), FALSE);
    return folder;
}

static long FileBytes(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA about;
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &about) ? static_cast<long>(about.nFileSizeLow) : -1;
}

// The disk fills while the run writes a frame, the trace, the plot or the summary: one line
// says so and names that file, the run fails, and no file has its finished name.
TEST(HostRunOutputs, AFullDiskStopsTheRunWithOneLine)
{
    const std::string modules = FullDiskModules();
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/straight.txt";
    const auto run = [&](long bytes, const char* frames, const std::string& out, std::string* output) {
        SetEnvironmentVariableA("TAILWISP_TEST_DISK_BYTES", std::to_string(bytes).c_str());
        const std::string log = out + ".log";
        const long status = RunHost(std::string("--headless --frames-for ") + frames + " --modules \"" + modules +
                                        "\" --out \"" + out + "\" \"" + scenario + "\"",
                                    log);
        SetEnvironmentVariableA("TAILWISP_TEST_DISK_BYTES", nullptr);
        *output = ReadFile(log);
        return status;
    };
    // The sizes of a whole run's files, from a disk that does not fill.
    const std::string whole = TempFolder("full-disk-whole");
    std::string output;
    ASSERT_EQ(0, run(1L << 30, "0", whole, &output)) << output;
    const long csv = FileBytes(whole + "/straight.csv"), svg = FileBytes(whole + "/straight.svg");
    ASSERT_GT(csv, 0);
    ASSERT_GT(svg, 0);
    // Bytes the disk takes, the frames' seconds, the file the line names.
    const struct { long Bytes; const char* Frames; const char* Named; } cases[] = {
        {0, "1", "straight-frames.partial/frame-0001.ppm"},
        {csv / 2, "0", "straight.csv.partial"},
        {csv + svg / 2, "0", "straight.svg.partial"},
        {csv + svg + 10, "0", "straight-summary.txt.partial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Named);
        const std::string out = TempFolder(std::string("full-disk-") + std::to_string(c.Bytes));
        EXPECT_EQ(1, run(c.Bytes, c.Frames, out, &output)) << output;
        // Progress lines aside, one line, and it names the file.
        std::istringstream lines(output);
        std::vector<std::string> said;
        for (std::string line; std::getline(lines, line);)
            if (line.find("% of ") == std::string::npos)
                said.push_back(line);
        ASSERT_EQ(1u, said.size()) << output;
        EXPECT_EQ(0u, said[0].find("hostsim: the disk is full: ")) << said[0];
        EXPECT_NE(std::string::npos, said[0].find(c.Named)) << said[0];
        for (const char* finished : {"/straight.csv", "/straight.svg", "/straight-summary.txt", "/straight-frames"})
            EXPECT_FALSE(Exists(out + finished)) << finished;
        EXPECT_TRUE(Exists(out + "/straight.csv.partial"));
    }
}

// ---- What the run prints, in order ----------------------------------------------------------

// With stdout and stderr into one file, each progress line comes where it was printed, before
// the table; a run that takes a second or less prints none.
TEST(HostRunOutputs, ProgressLinesComeInOrderAndNotForAShortRun)
{
    const std::string scenario = std::string(TAILWISP_SCENARIOS) + "/circuit.txt";
    const struct { const char* Seconds; bool Progress; } cases[] = {{"20", false}, {"40000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Seconds);
        const std::string out = TempFolder(std::string("progress-") + c.Seconds);
        const std::string log = out + ".log";
        ASSERT_EQ(0, RunHost(std::string("--headless --frames-for 0 --seconds ") + c.Seconds + " --out \"" + out + "\" \"" +
                                 scenario + "\"",
                             log));
        const std::string output = ReadFile(log);
        const size_t table = output.find(" pass   start s");
        const size_t lastProgress = output.rfind("% of ");
        ASSERT_NE(std::string::npos, table) << output;
        EXPECT_EQ(c.Progress, lastProgress != std::string::npos) << output;
        if (lastProgress != std::string::npos) {
            EXPECT_LT(lastProgress, table) << output;
        }
    }
}

// ---- The window: playback, slew, dialogs --------------------------------------------------------

// The panel's flight time, "t = 12.3 of ...", in `text`, the last shown; -1 when none.
static double PanelSeconds(const std::string& text)
{
    const size_t at = text.rfind("t = ");
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + 4);
}

// The panel text that first holds `awaited`, from `texts` as StatusUntil reads them.
static std::string PanelWith(const std::string& texts, const std::string& awaited)
{
    const size_t at = texts.find(awaited);
    if (at == std::string::npos)
        return "";
    const size_t before = texts.rfind("----\r\n", at);
    const size_t begin = before == std::string::npos ? 0 : before;
    return texts.substr(begin, texts.find("----\r\n", at) - begin);
}

// Started at 4 times and made faster with the + key: at 8 times the module's passes keep their 10 s of flight: ten of them within the 30 s the
// panel is read for, where in real time, or with a clock that ran at the wall's pace (a pass
// every 80 s of flight), the 220 s log would hold three.
TEST(HostRunInteractive, PlaybackAtSpeedKeepsThePassesLength)
{
    const std::string log = TempFolder("playback.log");
    const std::string texts =
        StatusUntil("--set FlyByDuration=10 --playback-speed 4 --quit-after 60 \"" + std::string(TAILWISP_HOSTSIM_DATA) +
                        "/marcourt.igc\"",
                    "passes this flight: 10", log, VK_ADD);
    const std::string panel = PanelWith(texts, "passes this flight: 10");
    ASSERT_FALSE(panel.empty()) << texts << ReadFile(log);
    EXPECT_NE(std::string::npos, panel.find("at 8x")) << panel;
    EXPECT_NE(std::string::npos, texts.find("(every 10.0 s)")) << texts;
    EXPECT_EQ(std::string::npos, texts.find("(every 9.")) << texts;
    EXPECT_NE(std::string::npos, panel.find("aircraft flown from the log")) << panel;
}

// Going to a point is the simulator's slew: the module's next pass starts there, at once,
// not when its countdown would have run out in the flight before.
TEST(HostRunInteractive, GoingToAPointStartsThePassThere)
{
    const std::string log = TempFolder("go-to.log");
    const std::string texts = StatusUntil("--set FlyByDuration=10 --go-to 150 --after 3 --quit-after 30 \"" +
                                              std::string(TAILWISP_HOSTSIM_DATA) + "/marcourt.igc\"",
                                          "passes this flight: 2", log);
    const std::string panel = PanelWith(texts, "passes this flight: 2");
    ASSERT_FALSE(panel.empty()) << texts << ReadFile(log);
    // The second pass is the slew's: at 150 s, where a countdown left alone would start it at 153 s or later.
    EXPECT_GE(PanelSeconds(panel), 150.0) << panel;
    EXPECT_LT(PanelSeconds(panel), 151.5) << panel;
}

// The module's dialog open for a few seconds over the window: the flight stands and says so,
// the module's clock stands with it, so the pass across it keeps its 10 s.
TEST(HostRunInteractive, ADialogStopsTheFlightAndTheModulesClock)
{
    const std::string log = TempFolder("dialog.log");
    Host host = StartHost("--set FlyByDuration=10 --set FlyByActive=1 --choose configure --after 4 --quit-after 60 \"" +
                              std::string(TAILWISP_SCENARIOS) + "/straight.txt\"",
                          log);
    std::string texts, last;
    bool dialogSeen = false;
    DWORD dialogAt = 0;
    for (int wait = 0; wait < 400 && WaitForSingleObject(host.Process.hProcess, 100) == WAIT_TIMEOUT; ++wait) {
        const std::string now = StatusPanelText(host.Process.dwProcessId);
        if (!now.empty() && now != last)
            texts += now + "----\r\n";
        last = now;
        HWND dialog = FindWindowA("#32770", nullptr);
        DWORD owner = 0;
        if (dialog != nullptr && (GetWindowThreadProcessId(dialog, &owner), owner != host.Process.dwProcessId))
            dialog = nullptr;
        if (dialog != nullptr && !dialogSeen) {
            dialogSeen = true;
            dialogAt = GetTickCount();
        }
        if (dialog != nullptr && GetTickCount() - dialogAt > 3000)
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        if (now.find("passes this flight: 2") != std::string::npos)
            break;
    }
    PostMessageA(HostWindow(host.Process.dwProcessId), WM_CLOSE, 0, 0);
    FinishHost(&host);
    ASSERT_TRUE(dialogSeen) << texts << ReadFile(log);
    EXPECT_NE(std::string::npos, texts.find("(stopped: a dialog is open)")) << texts;
    const std::string panel = PanelWith(texts, "passes this flight: 2");
    ASSERT_FALSE(panel.empty()) << texts << ReadFile(log);
    EXPECT_NE(std::string::npos, panel.find("(every 10.0 s)")) << panel;
}
