// What the real Tailwisp.dll costs its host, measured under Wine side by side in one run:
// the host's message loop with and without the module, one tick on each of its paths inside
// the DLL against the floor DLL's tick (the host calls of a writing tick alone), the hook
// procedures' own work on a message they pass on against pass-through hooks, and a load plus
// unload against empty DLLs. The bench holds WINMM, as the simulator does. Prints a table of
// ratios; asserts nothing.
//
// Usage: wine_costs [--quick] [--server-cpu N --other-cpu M]
//   --quick       one short round of every comparison, to show that it runs
//   --server-cpu  the processor the wineserver is bound to, and --other-cpu one it is not:
//                 every round is then run on both. Under Wine the message queue and the hook
//                 chain are the server's, and a call to it costs several times as much when the
//                 program runs on another processor than the server does; left to the
//                 scheduler, a run switches between the two from one moment to the next.
//
// Every round times the sides of each comparison in turn, the first side alternating, on each
// placement; a figure is the ratio of one round's times, given as the median round and the
// lowest and highest, so that a noisy machine moves both sides alike.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/spread.h"
#include "hooks/menu.h"
#include "tests/integration/testhost.h"
#include "tests/settings/settings_key.h"
#include "tests/soak/ordinary_aircraft.h"

struct Sizes {
    int Rounds;
    int LoopMessages;  // per round and side: half sent, half posted
    int Ticks;         // per round, path and side
    int HookCalls;     // per round and side: half sent, half queued
    int Loads;         // per round and DLL
};
// A hooked message apart from the server takes some 0.4 ms: the message loop's and the ticks'
// sides are kept short, so that fifteen rounds on both placements take about a minute.
static const Sizes FULL = {15, 1000, 500, 100000, 10};
static const Sizes QUICK = {1, 200, 100, 10000, 2};
static const int QUERIES = 10000;  // VirtualQuery calls timed per round and placement
static Sizes Size;  // written once by main, read by every measurement

static const UINT UNHANDLED_MESSAGE = WM_USER + 1;  // a host message the module passes on

// ---- Where the bench runs, and what it prints --------------------------------------------------

// A processor for the bench's thread: beside the wineserver or apart from it. Mask 0 leaves the
// thread where the scheduler puts it.
struct Placement {
    std::string Name;
    int Processor;
    DWORD_PTR Mask;
};
static std::vector<Placement> Placements;  // written once by main, read by every measurement

// Binds the bench's thread to the placement's processor; false when it does not run there.
static bool Place(const Placement& placement)
{
    if (placement.Mask == 0)
        return true;
    return SetThreadAffinityMask(GetCurrentThread(), placement.Mask) != 0 &&
           GetCurrentProcessorNumber() == static_cast<DWORD>(placement.Processor);
}

// One figure: a value a round on each placement, in the order of Placements.
struct Figure {
    std::string Name;
    std::vector<std::vector<double>> Values;
};

static Figure NewFigure(const std::string& name)
{
    return {name, std::vector<std::vector<double>>(Placements.size())};
}

static void Print(const Figure& figure)
{
    std::printf("| %s |", figure.Name.c_str());
    for (const std::vector<double>& values : figure.Values)
        std::printf(" %s |", Spread_Text(Spread_Of(values), 2).c_str());
    std::printf("\n");
}

static bool Failed;  // written by PrintFailure, read by main: some comparison did not run

// A line in place of a comparison's figures: why there are none.
static void PrintFailure(const char* what)
{
    Failed = true;
    std::printf("| %s |", what);
    for (size_t i = 0; i < Placements.size(); ++i)
        std::printf(" |");
    std::printf("\n");
}

// Each round visits the placements in turn, the first alternating; `measure` is handed the round
// and the placement's index, and false from it ends the rounds.
template <typename Measure>
static bool ForEachRoundAndPlacement(Measure measure)
{
    for (int round = 0; round < Size.Rounds; ++round)
        for (size_t k = 0; k < Placements.size(); ++k) {
            const size_t p = (k + static_cast<size_t>(round)) % Placements.size();
            if (!Place(Placements[p])) {
                PrintFailure(("cannot run the bench on " + Placements[p].Name).c_str());
                return false;
            }
            if (!measure(round, p))
                return false;
        }
    return true;
}

// ---- The host's message loop ----------------------------------------------------------------

// Seconds for Size.LoopMessages messages that nobody but the window handles: one sent, one
// posted and taken from the queue, in turn.
static double MessageLoop(HWND window)
{
    const double start = Bench_Now();
    for (int i = 0; i < Size.LoopMessages; i += 2) {
        SendMessageA(window, UNHANDLED_MESSAGE, 0, 0);
        PostMessageA(window, UNHANDLED_MESSAGE, 0, 0);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
    return Bench_Now() - start;
}

// Three sides per round and placement: no module, a module with two pass-through hooks,
// Tailwisp.dll. With two placements also the loop without a module on each against the first
// in the same round: what the placement alone costs the server's messages.
static void MeasureMessageLoop(HWND window)
{
    const std::string hooksModule = Bench_WindowsPath(TAILWISP_HOOKS_MODULE_FILE);
    Figure overBare = NewFigure("message loop, Tailwisp.dll against no module");
    Figure overHooks = NewFigure("message loop, Tailwisp.dll against two pass-through hooks");
    Figure hooksOverBare = NewFigure("message loop, two pass-through hooks against no module");
    Figure placement = NewFigure("message loop, no module, against itself " + Placements[0].Name);
    std::vector<std::vector<double>> bare(Placements.size());  // seconds, [placement][round]
    const bool measured = ForEachRoundAndPlacement([&](int, size_t p) {
        const double none = MessageLoop(window);
        HMODULE yardstick = LoadLibraryA(hooksModule.c_str());
        const double hooks = MessageLoop(window);
        FreeLibrary(yardstick);
        HMODULE module = TestHost_Start();
        const double loaded = MessageLoop(window);
        FreeLibrary(module);
        if (yardstick == nullptr || module == nullptr) {
            PrintFailure("message loop: a module does not load");
            return false;
        }
        overBare.Values[p].push_back(loaded / none);
        overHooks.Values[p].push_back(loaded / hooks);
        hooksOverBare.Values[p].push_back(hooks / none);
        bare[p].push_back(none);
        return true;
    });
    if (!measured)
        return;
    Print(overBare);
    Print(overHooks);
    Print(hooksOverBare);
    if (Placements.size() > 1) {
        for (size_t p = 0; p < Placements.size(); ++p)
            for (size_t round = 0; round < bare[p].size(); ++round)
                placement.Values[p].push_back(bare[p][round] / bare[0][round]);
        Print(placement);
    }
}

// ---- One tick inside the DLL ----------------------------------------------------------------

// The floor DLL is bracketed as the module is (bench/bench_support.h).

struct TickPath {
    const char* Name;
    const char* Duration;    // FlyByDuration text in the registry
    const char* Travelling;  // FlyByTravelling text
    bool Off;                // switched off from the menu after the load
    bool WritesEveryTick;    // a new pass on every tick
};

static const TickPath PATHS[] = {
    {"fly-by off", "10", "0", true, false},
    {"active, no new pass", "1000000", "0", false, false},
    {"active, travelling, no new pass", "1000000", "1", false, false},
    {"new pass with travelling", "0", "1", false, true},
};

static const uint32_t TICK_STEP_MS = 55;  // clock between ticks: the host's 18 a second

// Seconds per tick of the loaded, bracketed module, less the bracket's own cost: one tick
// untimed (the first pass), then Size.Ticks timed. With `fillBeforeLast` the viewpoint page is
// filled again before the last tick, so that the caller can see that tick write. Negative
// when no tick was timed.
static double TimeTicks(HWND window, bool fillBeforeLast, double overhead)
{
    BenchClock = 1000;
    SendMessageA(window, HOSTSIDE_TICK_MESSAGE, 0, 0);
    Bench_ResetTicks();
    for (int i = 0; i < Size.Ticks; ++i) {
        BenchClock += TICK_STEP_MS;
        if (fillBeforeLast && i == Size.Ticks - 1)
            HostSideWin32_FillViewpoint();
        SendMessageA(window, HOSTSIDE_TICK_MESSAGE, 0, 0);
    }
    return Bench_TicksTimed() > 0 ? Bench_TickSeconds() / Bench_TicksTimed() - overhead : -1.0;
}

// One side of a round: Tailwisp.dll on `path`, loaded afresh. False when the path is not the
// one named: lookups on the active paths only, and a pass on every tick where one is wanted
// (this needs the module's registry settings).
static bool ModuleTick(HWND window, const TickPath& path, double overhead, double* seconds, bool* setUp)
{
    // Afresh for every load: each unload saves what the round left (the toggle too).
    SettingsKey_Delete();
    SettingsKey_WriteText("FlyByDuration", path.Duration);
    SettingsKey_WriteText("FlyByTravelling", path.Travelling);
    HMODULE module = TestHost_Start();
    *setUp = module != nullptr && Bench_BracketTick(module);
    if (!*setUp) {
        if (module != nullptr)
            FreeLibrary(module);
        return false;
    }
    if (path.Off)
        SendMessageA(window, WM_COMMAND, IDM_ACTIVATE_FLYBY, 0);
    const int lookups = TestHost_Lookups();
    *seconds = TimeTicks(window, path.WritesEveryTick, overhead);
    const bool confirmed = (TestHost_Lookups() == lookups) == path.Off &&
                           (!path.WritesEveryTick || !HostSideWin32_PageUntouched(false));
    FreeLibrary(module);
    return confirmed && *seconds > 0.0;
}

// The other side: the floor DLL, loaded and linked as Tailwisp.dll is. False unless every
// tick made the six lookups and the last one wrote the fields.
static bool FloorTick(HWND window, double overhead, double* seconds)
{
    const std::string path = Bench_WindowsPath(TAILWISP_FLOOR_MODULE_FILE);
    HMODULE floor = LoadLibraryA(path.c_str());
    if (floor == nullptr)
        return false;
    if (!TestHost_Link(floor) || !Bench_BracketTick(floor)) {
        FreeLibrary(floor);
        return false;
    }
    const int lookups = TestHost_Lookups();
    *seconds = TimeTicks(window, true, overhead);
    const bool confirmed = TestHost_Lookups() - lookups == HOSTSIDE_TOKEN_COUNT * (Size.Ticks + 1) &&
                           Bench_TicksTimed() == Size.Ticks && !HostSideWin32_PageUntouched(false);
    FreeLibrary(floor);
    return confirmed && *seconds > 0.0;
}

// What one VirtualQuery of the viewpoint page costs here: a writing tick asks one per write.
static double OneVirtualQuery(void)
{
    const double start = Bench_Now();
    for (int i = 0; i < QUERIES; ++i) {
        MEMORY_BASIC_INFORMATION region;
        VirtualQuery(reinterpret_cast<void*>(HOSTSIDE_VIEWPOINT_ADDRESS), &region, sizeof region);
    }
    return (Bench_Now() - start) / QUERIES;
}

// Each round and placement times a path and the floor, in turn first, and then one
// VirtualQuery, so that all three see the same machine; each figure is a ratio to that floor.
static void MeasureTicks(HWND window)
{
    const double overhead = Bench_TimerOverhead();
    Figure query = NewFigure("one VirtualQuery of the viewpoint page against the floor tick");
    for (const TickPath& path : PATHS) {
        Figure ratio = NewFigure(std::string("tick inside the DLL, ") + path.Name + ", against the floor tick");
        bool pathConfirmed = true;
        const bool measured = ForEachRoundAndPlacement([&](int round, size_t p) {
            double module = 0.0, floor = 0.0;
            bool setUp = true;
            const bool floorFirst = round % 2 == 1;
            if (floorFirst && !FloorTick(window, overhead, &floor)) {
                PrintFailure("floor tick: not reached, the floor DLL did not look up and write");
                return false;
            }
            const bool pathReached = ModuleTick(window, path, overhead, &module, &setUp);
            if (!setUp) {
                PrintFailure((std::string("tick, ") + path.Name + ": cannot set up").c_str());
                return false;
            }
            if (!floorFirst && !FloorTick(window, overhead, &floor)) {
                PrintFailure("floor tick: not reached, the floor DLL did not look up and write");
                return false;
            }
            pathConfirmed = pathConfirmed && pathReached;
            ratio.Values[p].push_back(module / floor);
            query.Values[p].push_back(OneVirtualQuery() / floor);
            return true;
        });
        if (!measured)
            return;
        if (!pathConfirmed) {
            PrintFailure((std::string("tick inside the DLL, ") + path.Name +
                          ": not reached, the DLL did not take the path its settings name")
                             .c_str());
            continue;
        }
        Print(ratio);
    }
    Print(query);
    SettingsKey_Delete();
}

// ---- The hook procedures on a message they pass on --------------------------------------------

// A hook procedure's own work, without the platform's hook chain: the procedures are called
// directly, and the hand-on to the next hook returns at once; no real hook stays behind.
static TestHostHooks Captured;

static bool CaptureHookProcedures(HMODULE module)
{
    return TestHost_CaptureHooks(module, TESTHOST_HOOKS_STUBBED, &Captured);
}

// Seconds per message for the captured procedures on a message nobody handles.
static double HookProcedures(void)
{
    CWPSTRUCT sent = {0, 0, UNHANDLED_MESSAGE, nullptr};
    MSG queued = {nullptr, UNHANDLED_MESSAGE, 0, 0, 0, {0, 0}};
    const double start = Bench_Now();
    for (int i = 0; i < Size.HookCalls; i += 2) {
        Captured.Sent(HC_ACTION, 0, reinterpret_cast<LPARAM>(&sent));
        Captured.Queued(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&queued));
    }
    return (Bench_Now() - start) / Size.HookCalls;
}

static void MeasureHookProcedures(void)
{
    const std::string hooksModule = Bench_WindowsPath(TAILWISP_HOOKS_MODULE_FILE);
    Figure ratio = NewFigure("hook procedures per message passed on, Tailwisp.dll's against the pass-through hooks'");
    const bool measured = ForEachRoundAndPlacement([&](int, size_t p) {
        HMODULE yardstick = LoadLibraryA(hooksModule.c_str());
        if (yardstick == nullptr || !CaptureHookProcedures(yardstick)) {
            PrintFailure("hook procedures: cannot capture the pass-through hooks");
            return false;
        }
        const double pass = HookProcedures();
        FreeLibrary(yardstick);
        HMODULE module = TestHost_Start();
        if (module == nullptr || !CaptureHookProcedures(module)) {
            PrintFailure("hook procedures: cannot capture Tailwisp.dll's hooks");
            return false;
        }
        const double loaded = HookProcedures();
        FreeLibrary(module);
        ratio.Values[p].push_back(loaded / pass);
        return true;
    });
    if (measured)
        Print(ratio);
    SettingsKey_Delete();
}

// ---- Load and unload ------------------------------------------------------------------------

static double LoadAndUnload(const std::string& path, bool link)
{
    const double start = Bench_Now();
    for (int i = 0; i < Size.Loads; ++i) {
        HMODULE module = LoadLibraryA(path.c_str());
        if (link)
            TestHost_Link(module);
        FreeLibrary(module);
    }
    return (Bench_Now() - start) / Size.Loads;
}

// The platform calls that Tailwisp.dll's start-up and shut-down make, made by the bench itself
// in the same order: six registry reads (open, query, close), the window look-up, two hooks
// installed; six registry writes (open, store, close), two hooks removed.
static const char* const SETTING_NAMES[] = {"FlyByActive", "FlyByDuration", "FlyByRelAltitude",
                                            "FlyByMinDistance", "FlyByCameraPlacement", "FlyByTravelling"};

static LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

static double StartUpAndShutDownCalls(void)
{
    const double start = Bench_Now();
    for (int i = 0; i < Size.Loads; ++i) {
        for (const char* name : SETTING_NAMES) {
            HKEY key;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY_PATH, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
                BYTE data[256];
                DWORD type, size = sizeof data;
                RegQueryValueExA(key, name, nullptr, &type, data, &size);
                RegCloseKey(key);
            }
        }
        FindWindowA(HOSTSIDE_MAIN_WINDOW_CLASS, nullptr);
        const DWORD thread = GetCurrentThreadId();
        HHOOK sent = SetWindowsHookExA(WH_CALLWNDPROC, PassOn, GetModuleHandleA(nullptr), thread);
        HHOOK queued = SetWindowsHookExA(WH_GETMESSAGE, PassOn, GetModuleHandleA(nullptr), thread);
        for (const char* name : SETTING_NAMES) {
            HKEY key;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY_PATH, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
                RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>("10"), 3);
                RegCloseKey(key);
            }
        }
        UnhookWindowsHookEx(sent);
        UnhookWindowsHookEx(queued);
    }
    return (Bench_Now() - start) / Size.Loads;
}

// Four sides per round and placement: the empty DLL as Tailwisp.dll is linked, the empty DLL
// with the MinGW run-time, Tailwisp.dll linked to the stand-in's panel services, and the
// platform calls of its start-up and shut-down alone. Tailwisp.dll is given against the empty
// DLL, and against the empty DLL plus those calls: what is left is the loader's work for a
// larger file with more imports and the module's own work at load and unload.
static void MeasureLoad(void)
{
    const std::string tailwisp = TestHost_ModulePath();
    const std::string empty = Bench_WindowsPath(TAILWISP_EMPTY_MODULE_FILE);
    const std::string emptyRuntime = Bench_WindowsPath(TAILWISP_EMPTY_RUNTIME_MODULE_FILE);
    Figure overEmpty = NewFigure("load + unload, Tailwisp.dll against the empty DLL");
    Figure overEmptyAndCalls = NewFigure("load + unload, Tailwisp.dll against the empty DLL plus its start-up and shut-down calls");
    Figure runtime = NewFigure("load + unload, the empty DLL with the MinGW run-time against the empty DLL");
    Figure calls = NewFigure("Tailwisp.dll's start-up and shut-down calls, made by the bench, against the empty DLL's load + unload");
    SettingsKey_Delete();
    LoadAndUnload(tailwisp, true);  // the key exists from here on: six reads that find values
    ForEachRoundAndPlacement([&](int, size_t p) {
        const double bare = LoadAndUnload(empty, false);
        const double withRuntime = LoadAndUnload(emptyRuntime, false);
        const double module = LoadAndUnload(tailwisp, true);
        const double platform = StartUpAndShutDownCalls();
        overEmpty.Values[p].push_back(module / bare);
        overEmptyAndCalls.Values[p].push_back(module / (bare + platform));
        runtime.Values[p].push_back(withRuntime / bare);
        calls.Values[p].push_back(platform / bare);
        return true;
    });
    Print(overEmpty);
    Print(overEmptyAndCalls);
    Print(runtime);
    Print(calls);
    SettingsKey_Delete();
}

// ---- The run --------------------------------------------------------------------------------

// The options (the usage at the top); false when they are not understood.
static bool ReadOptions(int argc, char** argv)
{
    Size = FULL;
    int server = -1, other = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            Size = QUICK;
        else if (std::strcmp(argv[i], "--server-cpu") == 0 && i + 1 < argc)
            server = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--other-cpu") == 0 && i + 1 < argc)
            other = std::atoi(argv[++i]);
        else
            return false;
    }
    const int processors = static_cast<int>(sizeof(DWORD_PTR) * 8);
    if (server < 0 && other < 0) {
        Placements = {{"where the scheduler puts it", -1, 0}};
        return true;
    }
    if (server < 0 || other < 0 || server == other || server >= processors || other >= processors)
        return false;
    Placements = {{"beside the wineserver", server, static_cast<DWORD_PTR>(1) << server},
                  {"apart from it", other, static_cast<DWORD_PTR>(1) << other}};
    return true;
}

int main(int argc, char** argv)
{
    if (!ReadOptions(argc, argv)) {
        std::printf("usage: wine_costs [--quick] [--server-cpu N --other-cpu M]\n");
        return 2;
    }
    // The simulator has the multimedia library loaded long before it loads its modules.
    if (LoadLibraryA("winmm.dll") == nullptr) {
        std::printf("winmm.dll does not load\n");
        return 1;
    }
    if (!HostSideWin32_CommitViewpoint()) {
        std::printf("the viewpoint address is taken in this process\n");
        return 1;
    }
    HWND window = HostWindows_CreateMain();
    TestHost_ResetScript();
    OrdinaryAircraft_Serve();

    std::printf("| Under Wine, %d round%s side by side: median (lowest to highest round) |", Size.Rounds,
                Size.Rounds == 1 ? "" : "s");
    for (const Placement& placement : Placements)
        if (placement.Mask == 0)
            std::printf(" the bench %s |", placement.Name.c_str());
        else
            std::printf(" the bench %s (CPU %d) |", placement.Name.c_str(), placement.Processor);
    std::printf("\n|---|");
    for (size_t i = 0; i < Placements.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    MeasureMessageLoop(window);
    MeasureTicks(window);
    MeasureHookProcedures();
    MeasureLoad();
    HostWindows_Destroy(window);
    return Failed ? 1 : 0;
}
