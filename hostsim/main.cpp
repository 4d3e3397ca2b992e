// hostsim: a stand-in for the simulator that loads Tailwisp.dll (or any module of the same
// interface) and flies a scripted aircraft for it, interactively in a window or headless in
// simulated time. This file: start-up, the window before the modules, which look it up as
// they load.
//
// Two programs are built from it. hostsim.exe is the test host. TailwispPreview.exe
// (HOSTSIM_PREVIEW defined) is the same simulator for simmers, started by a double-click: the
// circuit built in, the Tailwisp.dll beside it, its messages in message boxes, the registry's
// settings left as the simmer has them, and no start while the simulator (or another preview)
// runs.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hostsim/flight/flight.h"
#include "hostsim/host/host_side_win32.h"
#include "hostsim/host/settings.h"
#include "hostsim/host/sim.h"
#include "hostsim/host/utf8_win32.h"
#include "hostsim/program/automation.h"
#include "hostsim/program/files.h"
#include "hostsim/program/headless.h"
#include "hostsim/program/options.h"
#include "hostsim/program/session.h"
#include "hostsim/program/window.h"
#include "preview_circuit.h"  // PREVIEW_CIRCUIT, generated from scenarios/circuit.txt

#ifdef HOSTSIM_PREVIEW
static const bool PREVIEW = true;
#else
static const bool PREVIEW = false;
#endif
static const char* const PROGRAM_NAME = PREVIEW ? "TailwispPreview" : "hostsim";
static const char* const WINDOW_NAME = PREVIEW ? "Tailwisp preview" : "Tailwisp stand-in host";
static const char PREVIEW_MODULE[] = "Tailwisp.dll";  // the one module the preview flies, beside it

// A message that ends the start-up: on stderr, and from the preview, which has no console when
// double-clicked, in a message box too. Returns `status`, the program's exit status.
static int Fail(int status, const std::string& message)
{
    Files_Print(stderr, "%s: %s\n", PROGRAM_NAME, message.c_str());
    if (PREVIEW)
        MessageBoxW(nullptr, Utf8_ToWide(message).c_str(), Utf8_ToWide(WINDOW_NAME).c_str(), MB_OK | MB_ICONERROR);
    return status;
}

static bool WriteSettings(const std::vector<ScenarioSetting>& settings, std::string* error)
{
    for (const ScenarioSetting& s : settings)
        if (!Sim_WriteSetting(s.Name.c_str(), s.Value, error))
            return false;
    return true;
}

// The preview's module: the Tailwisp.dll in the preview's own folder. Empty, with *error saying
// what the simmer can do, when it is not there or is no module of this host.
static std::vector<HMODULE> LoadPreviewModule(const std::string& folder, std::string* error)
{
    const std::string path = folder + PREVIEW_MODULE;
    std::vector<HMODULE> modules;
    std::string why;
    if (!Files_IsFile(path)) {
        *error = "Tailwisp.dll is not beside TailwispPreview.exe (" + path + ").\n\nUnpack the whole ZIP into one "
                 "folder and start TailwispPreview.exe there: it flies the Tailwisp.dll that lies beside it.";
    } else if (HMODULE module = Sim_LoadModule(path, true, &why); module == nullptr) {
        *error = "The Tailwisp.dll beside TailwispPreview.exe cannot be flown: " + why + ".\n\nPut the Tailwisp.dll "
                 "of the same ZIP beside TailwispPreview.exe, in place of this one.";
    } else {
        modules.push_back(module);
    }
    return modules;
}

// Whether another process has a top-level window of the host's class: the simulator, or
// another preview. The module finds its host's window by that class, so with two such windows
// it may take the other program's for its own.
static bool AnotherHostRuns(void)
{
    const DWORD self = GetCurrentProcessId();
    for (HWND window = FindWindowExA(nullptr, nullptr, HOSTSIDE_MAIN_WINDOW_CLASS, nullptr); window != nullptr;
         window = FindWindowExA(nullptr, window, HOSTSIDE_MAIN_WINDOW_CLASS, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != 0 && process != self)
            return true;
    }
    return false;
}

// Under Wine every window goes through X: without a display none can be made, the hidden one
// of --headless included.
static bool WineWithoutDisplay(void)
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    char value[2];
    return wine && GetEnvironmentVariableA("DISPLAY", value, sizeof value) == 0;
}

// The build folder the program was built in, as the Unix side names it: the folder above the
// program's own (BUILD/hostsim/hostsim.exe). "BUILD-DIR" when Wine cannot say.
static std::string UnixBuildFolder(void)
{
    typedef char*(CDECL * UnixName)(LPCWSTR);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const UnixName unixName =
        kernel != nullptr ? reinterpret_cast<UnixName>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")))
                          : nullptr;
    std::string folder = Files_ProgramFolder();  // ends with a backslash
    folder.erase(folder.size() - 1);
    const size_t slash = folder.find_last_of("\\/");
    if (unixName == nullptr || slash == std::string::npos)
        return "BUILD-DIR";
    folder.erase(slash);
    char* name = unixName(Utf8_ToWide(folder).c_str());
    if (name == nullptr)
        return "BUILD-DIR";
    const std::string unix = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unix;
}

// The command line as the wide function gives it, each argument in UTF-8: the C library's argv
// holds the ANSI code page's bytes, where a name in another script is lost to '?'.
static std::vector<std::string> Arguments(void)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8_FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

int main(void)
{
    const std::vector<std::string> arguments = Arguments();
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    Options options;
    bool help = false;
    std::string problem;
    if (!Options_Parse(static_cast<int>(argv.size()), argv.data(), &options, &help, &problem))
        return Fail(2, problem);
    if (PREVIEW && options.Headless)
        return Fail(2, "--headless is the stand-in host's (hostsim.exe); the preview flies in its window");
    if (help) {
        // The preview is started by a double-click, which shows no standard output.
        if (PREVIEW)
            MessageBoxW(nullptr, Utf8_ToWide(Options_Usage(true)).c_str(), Utf8_ToWide(WINDOW_NAME).c_str(),
                        MB_OK | MB_ICONINFORMATION);
        else
            std::fputs(Options_Usage(false).c_str(), stdout);
        return 0;
    }
    // Only the preview refuses: the tests start many hostsim.exe side by side. Checked before
    // anything is loaded or written. (Two previews started at the same instant may both pass.)
    if (PREVIEW && AnotherHostRuns())
        return Fail(1, "Flight Simulator, or another TailwispPreview.exe, is running. Close the simulator (or the "
                       "other preview) first, then start TailwispPreview.exe again.\n\nTailwisp finds its host by "
                       "the main window, which both programs have: with both running, it may take the other's, and "
                       "its menu would not appear where you look for it.");
    // The common controls of the preview's manifest (comctl32.dll 6), which its window's
    // controls and the module's dialogs are redirected to: Windows XP registers their classes
    // only once the DLL is loaded, and nothing else loads it. Loaded by name, it adds no import
    // (InitCommonControls would).
    if (PREVIEW)
        LoadLibraryA("comctl32.dll");
    const std::string folder = Files_ProgramFolder();
    const bool builtInCircuit = PREVIEW && options.ScenarioPath.empty();
    if (options.ScenarioPath.empty())
        options.ScenarioPath = folder + "scenarios\\circuit.txt";
    const bool previewModule = PREVIEW && options.ModulesFolder.empty();
    if (options.ModulesFolder.empty())
        options.ModulesFolder = folder + "modules";

    Flight flight;
    std::string error;
    if (builtInCircuit) {
        Scenario circuit;
        if (!Scenario_Parse(PREVIEW_CIRCUIT, "circuit.txt", &circuit, &error))
            return Fail(2, error);
        circuit.Name = "circuit";
        flight = Flight_OfScenario(circuit);
    } else if (!Flight_Load(options.ScenarioPath, &flight, &error)) {
        return Fail(2, error);
    }
    if (!Settings_Check(flight.Script, flight.Script.Source, &error))
        return Fail(2, error);
    double seconds = 0.0;  // what a headless run flies
    std::string note;
    if (options.Headless &&
        !Options_RunSeconds(options, Flight_Seconds(flight), flight.Kind == FLIGHT_RECORDED, &seconds, &note, &problem))
        return Fail(2, problem);
    if (!note.empty())
        Files_Print(stderr, "%s: %s\n", PROGRAM_NAME, note.c_str());
    // The pass duration the module is given: what the host writes, or what the registry holds
    // for a preview that writes nothing.
    const bool writesSettings = !PREVIEW || options.WriteSettings;
    const std::vector<ScenarioSetting> given = Settings_Given(flight.Script, options.Sets);
    double passSeconds = 0.0;
    for (const ScenarioSetting& s : given)
        if (s.Name == HOSTSIDE_SETTING_DURATION)
            passSeconds = static_cast<double>(writesSettings ? s.Value : Sim_ReadSetting(HOSTSIDE_SETTING_DURATION, s.Value));
    // Checked before anything is written: the frames' limit counts the passes the module is given.
    if (options.Headless && !Options_CheckFrames(options, seconds, SESSION_TICK_SECONDS, passSeconds, &problem))
        return Fail(2, problem);
    Session_Start(flight, passSeconds);

    if (!HostSideWin32_CommitViewpoint()) {
        char text[80];
        std::snprintf(text, sizeof text, "the viewpoint's address 0x%08lX is taken in this process",
                      static_cast<unsigned long>(HOSTSIDE_VIEWPOINT_ADDRESS));
        return Fail(1, text);
    }
    if (WineWithoutDisplay()) {
        // The build's own session, not a bare wine: that would use the user's prefix, where the
        // module's registry key and the build's settings are not.
        Files_Print(stderr, "hostsim: no display: the host's window needs one, with --headless too; run it in a "
                               "virtual display with the build's Wine prefix: scripts/wine-session --virtual-display %s "
                               "wine %s/hostsim/hostsim.exe ...\n",
                       UnixBuildFolder().c_str(), UnixBuildFolder().c_str());
        return 1;
    }
    // The module looks the window up while it loads, so the window comes first.
    HWND window = Window_Create(WINDOW_NAME, Files_InCodePage(flight.Name));  // an ANSI window's title
    if (window == nullptr)
        return Fail(1, "cannot create the main window (error " + std::to_string(GetLastError()) + ")");
    // All six, the defaults for those neither the scenario nor the command line names: the
    // registry may hold what an earlier run left there. The preview leaves the registry to the
    // module, as the simulator does, unless told to write them.
    if (writesSettings && !WriteSettings(given, &error))
        return Fail(1, error);
    std::vector<HMODULE> modules = previewModule ? LoadPreviewModule(folder, &error)
                                                 : Sim_LoadModules(options.ModulesFolder, true, options.Headless, &error);
    if (!error.empty() || modules.empty()) {
        Sim_UnloadModules(&modules);
        return Fail(1, error);
    }

    int status = 0;
    if (options.Headless) {
        status = Headless_Run(window, options, seconds);
    } else {
        Automation_Start(window, options);
        status = Window_Run(window, options.PlaybackSpeed);
    }
    Sim_UnloadModules(&modules);
    if (IsWindow(window))
        DestroyWindow(window);
    return status;
}
