// hostsim: a stand-in for the simulator that loads Tailwisp.dll (or any module of the same
// interface) and flies a scripted aircraft for it, interactively in a window or headless in
// simulated time, writing a trace, a plot, camera-view frames and a summary of the passes.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hostsim/camera_view.h"
#include "hostsim/flight.h"
#include "hostsim/frame.h"
#include "hostsim/host_side_win32.h"
#include "hostsim/sim.h"
#include "hostsim/image.h"
#include "hostsim/map.h"
#include "hostsim/options.h"
#include "hostsim/plot.h"
#include "hostsim/scenario.h"
#include "hostsim/summary.h"
#include "hostsim/trace.h"
#include "hostsim/viewpoint.h"

static const uint32_t TICK_MILLISECONDS = 55;          // the host ticks about 18 times a second
static const double TICK_SECONDS = TICK_MILLISECONDS / 1000.0;
static const uint32_t CLOCK_AT_START = 3600000;        // ms: the machine has been up an hour
static const WORD COMMAND_TOGGLE = 30720, COMMAND_CONFIGURE = 30721, COMMAND_ABOUT = 30722;

// The window: the map on the left, the camera view on the right, the status below it.
static const int MAP_SIZE = 480;
static const int CAMERA_WIDTH = 480, CAMERA_HEIGHT = 300;
static const int CLIENT_WIDTH = MAP_SIZE + CAMERA_WIDTH, CLIENT_HEIGHT = MAP_SIZE;

// The host's own menu commands.
enum { ID_RESTART = 100, ID_PAUSE, ID_EXIT, ID_HOST_ABOUT, ID_VIEW_MAP, ID_VIEW_CAMERA };
enum { TIMER_TICK = 1, TIMER_SCRIPT = 2 };

// The run, written by the main loop and the tick handler on the user-interface thread.
static Options Run;
static Scenario Flight;                // the scenario being flown
static MapScene Map;                   // the map's planned and flown track
static PassWatch Passes;               // pass starts seen in the fields
static std::vector<TraceRow> Rows;     // every tick so far
static Viewpoint View;                 // as last decoded
static bool ViewWritten;               // the module has written the viewpoint
static FILE* TraceFile;                // headless only
static int FramesWritten;
static double NextFrameSeconds;
static bool Paused;
static uint32_t LastRealTime;          // interactive: timeGetTime at the previous timer tick

// ---- The tick -------------------------------------------------------------------------------

static std::string FramesFolder(void)
{
    return Run.OutFolder + "/" + Flight.Name + "-frames";
}

static void WriteFrame(void)
{
    const Image frame = Frame_Compose(Flight, Map, SimAircraft, View, ViewWritten, Passes.Passes);
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%04d.ppm", ++FramesWritten);
    if (!Image_WritePpm(frame, FramesFolder() + name))
        std::fprintf(stderr, "hostsim: cannot write %s%s\n", FramesFolder().c_str(), name);
}

// Runs after the module has seen the tick (its hooks come before our window procedure):
// read the fields back and record what the module did.
static void AfterTick(void)
{
    uint8_t area[HOSTSIDE_VIEWPOINT_BYTES];
    const bool written = Sim_ReadViewpoint(area);
    View = Viewpoint_Decode(area);
    TraceRow row = Trace_Row(SimAircraft.Seconds, SimAircraft, View);
    PassWatch_Observe(&Passes, written, &row);
    ViewWritten = row.ViewWritten;
    Map_Record(&Map, SimAircraft, View, row.PassStart);
    Rows.push_back(row);
    if (TraceFile != nullptr)
        Trace_WriteRow(TraceFile, row);
    if (Run.Headless && SimAircraft.Seconds + 1e-9 >= NextFrameSeconds && SimAircraft.Seconds <= Run.FramesFor) {
        WriteFrame();
        NextFrameSeconds += Run.FrameEvery;
    }
}

// ---- The window -----------------------------------------------------------------------------

static HMENU MenuBar(void)
{
    HMENU bar = CreateMenu();
    struct Item { UINT Flags; UINT_PTR Id; const char* Text; };
    const struct { const char* Title; std::vector<Item> Items; } dropdowns[] = {
        {"&Flights", {{MF_STRING, ID_RESTART, "&Restart flight"}, {MF_SEPARATOR, 0, ""}, {MF_STRING, ID_EXIT, "E&xit"}}},
        {"&World", {{MF_STRING, ID_PAUSE, "&Pause"}}},
        {"&Aircraft", {{MF_STRING | MF_GRAYED, 0, "Scripted by the scenario"}}},
        {"&Views", {{MF_STRING | MF_CHECKED | MF_GRAYED, ID_VIEW_MAP, "&Map"},
                    {MF_STRING | MF_CHECKED | MF_GRAYED, ID_VIEW_CAMERA, "&Camera view"}}},
        {"&Options", {{MF_STRING | MF_GRAYED, 0, "Settings are the module's: Views > Tail&&wisp"}}},
        {"&Help", {{MF_STRING, ID_HOST_ABOUT, "&About the stand-in host"}}},
    };
    for (const auto& d : dropdowns) {
        HMENU dropdown = CreatePopupMenu();
        for (const Item& item : d.Items)
            AppendMenuA(dropdown, item.Flags, item.Id, item.Text);
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(dropdown), d.Title);
    }
    return bar;
}

static void Blit(HDC dc, const Image& image, int x, int y)
{
    // A top-down 24-bit DIB: rows of BGR, each padded to 4 bytes.
    const int stride = (image.Width * 3 + 3) & ~3;
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * static_cast<size_t>(image.Height));
    for (int row = 0; row < image.Height; ++row)
        for (int col = 0; col < image.Width; ++col) {
            const uint8_t* from = &image.Pixels[(static_cast<size_t>(row) * static_cast<size_t>(image.Width) + static_cast<size_t>(col)) * 3];
            uint8_t* to = &bits[static_cast<size_t>(row) * static_cast<size_t>(stride) + static_cast<size_t>(col) * 3];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.Width;
    info.bmiHeader.biHeight = -image.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(image.Width), static_cast<DWORD>(image.Height), 0, 0, 0,
                      static_cast<UINT>(image.Height), bits.data(), &info, DIB_RGB_COLORS);
}

static void StatusText(HDC dc, int x, int y)
{
    char lines[5][160];
    std::snprintf(lines[0], sizeof lines[0], "%s   t = %.1f s%s", Flight.Name.c_str(), SimAircraft.Seconds,
                  Paused ? "   (paused)" : "");
    std::snprintf(lines[1], sizeof lines[1], "aircraft: %.0f m, %.0f kt, heading %03.0f, pitch %+.1f",
                  SimAircraft.Altitude, SimAircraft.SpeedKnots, SimAircraft.Heading, SimAircraft.Pitch);
    const std::vector<PassSummary> passes = Summary_Passes(Rows);
    std::snprintf(lines[2], sizeof lines[2], "passes: %d", Passes.Passes);
    lines[3][0] = '\0';
    for (auto p = passes.rbegin(); p != passes.rend(); ++p)
        if (p->Complete) {
            std::snprintf(lines[3], sizeof lines[3], "pass %d: closest %.1f m on the %s, viewpoint %+.0f m", p->Number,
                          p->ClosestMetres, p->Side > 0 ? "right" : p->Side < 0 ? "left" : "track", p->HeightMetres);
            break;
        }
    std::snprintf(lines[4], sizeof lines[4], "Views > Tail&wisp: on/off, Configure..., About...");
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < 5; ++i)
        TextOutA(dc, x, y + i * 18, lines[i], static_cast<int>(std::strlen(lines[i])));
}

static void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Image map = Image_Make(MAP_SIZE, MAP_SIZE);
    Image camera = Image_Make(CAMERA_WIDTH, CAMERA_HEIGHT);
    Map_Draw(&map, Flight, Map, SimAircraft, View, ViewWritten);
    CameraView_Draw(&camera, Flight, SimAircraft, View, ViewWritten);
    Blit(dc, map, 0, 0);
    Blit(dc, camera, MAP_SIZE, 0);
    RECT below = {MAP_SIZE, CAMERA_HEIGHT, CLIENT_WIDTH, CLIENT_HEIGHT};
    FillRect(dc, &below, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    StatusText(dc, MAP_SIZE + 12, CAMERA_HEIGHT + 12);
    EndPaint(window, &paint);
}

static void RestartFlight(void)
{
    SimAircraft = Flight_Start(Flight);
    Map.Flown.clear();
    Map.Anchors.clear();
    Rows.clear();
    Passes = PassWatch();
}

// Interactive: the flight moves on in real time, and the module gets its tick.
static void OnTimerTick(HWND window)
{
    const uint32_t now = timeGetTime();
    const double seconds = std::fmin((now - LastRealTime) / 1000.0, 0.25);
    LastRealTime = now;
    if (!Paused) {
        Flight_Advance(&SimAircraft, Flight, seconds);
        if (Flight_Finished(SimAircraft, Flight))
            RestartFlight();
    }
    PostMessageA(window, HOSTSIDE_TICK_MESSAGE, 0, 0);
}

static void OnCommand(HWND window, WORD id)
{
    switch (id) {
    case ID_RESTART:
        RestartFlight();
        break;
    case ID_PAUSE:
        Paused = !Paused;
        CheckMenuItem(GetMenu(window), ID_PAUSE, MF_BYCOMMAND | (Paused ? MF_CHECKED : MF_UNCHECKED));
        break;
    case ID_EXIT:
        DestroyWindow(window);
        break;
    case ID_HOST_ABOUT:
        MessageBoxA(window, "A stand-in for the simulator: it flies a scripted aircraft, serves its "
                    "variables to the modules it loads and shows where they put the viewpoint.",
                    "Tailwisp stand-in host", MB_OK);
        break;
    default:
        break;
    }
}

// What --choose and --open-menu do once their time has come.
static void OnScriptTimer(HWND window)
{
    KillTimer(window, TIMER_SCRIPT);
    if (!Run.Choose.empty()) {
        const WORD id = Run.Choose == "toggle" ? COMMAND_TOGGLE : Run.Choose == "configure" ? COMMAND_CONFIGURE : COMMAND_ABOUT;
        PostMessageA(window, WM_COMMAND, id, 0);  // as the menu posts a chosen item
    }
    if (Run.OpenMenu) {
        // Alt+V opens Views, then "w" opens Tail&wisp, as a person would type them.
        INPUT keys[6] = {};
        const WORD sequence[6][2] = {{VK_MENU, 0}, {'V', 0}, {'V', KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP},
                                     {'W', 0}, {'W', KEYEVENTF_KEYUP}};
        for (int i = 0; i < 6; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = sequence[i][0];
            keys[i].ki.dwFlags = sequence[i][1];
        }
        // Menus with a drop shadow are layered windows, which a grab of the X display shows
        // black; for this session only, menus go without.
        SystemParametersInfoA(SPI_SETDROPSHADOW, 0, nullptr, 0);
        SetForegroundWindow(window);
        SendInput(6, keys, sizeof keys[0]);
    }
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case HOSTSIDE_TICK_MESSAGE:
        AfterTick();
        if (!Run.Headless)
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_TIMER:
        if (wParam == TIMER_TICK)
            OnTimerTick(window);
        else if (wParam == TIMER_SCRIPT)
            OnScriptTimer(window);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

static HWND CreateMainWindow(void)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "FS98MAIN";  // the class modules look the host's window up by
    if (!RegisterClassA(&windowClass))
        return nullptr;
    const DWORD style = WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    RECT frame = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    AdjustWindowRect(&frame, style, TRUE);
    const std::string title = "Tailwisp stand-in host - " + Flight.Name;
    return CreateWindowA("FS98MAIN", title.c_str(), style, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                         nullptr, MenuBar(), windowClass.hInstance, nullptr);
}

// ---- Runs -----------------------------------------------------------------------------------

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

static std::string SettingsTitle(void)
{
    return Summary_SettingsLine(Flight, Run.Sets);
}

static int Headless(HWND window)
{
    const std::string base = Run.OutFolder + "/" + Flight.Name;
    if (!Sim_MakeFolder(Run.OutFolder) || (Run.FramesFor > 0.0 && !Sim_MakeFolder(FramesFolder()))) {
        std::fprintf(stderr, "hostsim: cannot create %s\n", FramesFolder().c_str());
        return 1;
    }
    TraceFile = std::fopen((base + ".csv").c_str(), "w");
    if (TraceFile == nullptr) {
        std::fprintf(stderr, "hostsim: cannot write %s.csv\n", base.c_str());
        return 1;
    }
    Trace_WriteHeader(TraceFile);

    const double seconds = Run.Seconds > 0.0 ? Run.Seconds : Scenario_Seconds(Flight);
    const long ticks = static_cast<long>(std::ceil(seconds / TICK_SECONDS - 1e-9));
    const long progressEvery = ticks / 10 > 0 ? ticks / 10 : 1;
    const DWORD started = GetTickCount();
    SimClock = CLOCK_AT_START;
    for (long tick = 1; tick <= ticks; ++tick) {
        Flight_Advance(&SimAircraft, Flight, TICK_SECONDS);
        SimClock += TICK_MILLISECONDS;
        PostMessageA(window, HOSTSIDE_TICK_MESSAGE, 0, 0);
        if (!Pump())
            break;
        if (tick % progressEvery == 0 && tick < ticks)
            std::fprintf(stderr, "hostsim: %s: %.0f of %.0f s flown\n", Flight.Name.c_str(), SimAircraft.Seconds, seconds);
    }
    std::fclose(TraceFile);
    TraceFile = nullptr;

    const std::vector<PassSummary> passes = Summary_Passes(Rows);
    const std::string title = SettingsTitle();
    if (!Plot_Write(base + ".svg", title, Rows, passes))
        std::fprintf(stderr, "hostsim: cannot write %s.svg\n", base.c_str());
    std::printf("%s\n%.0f s flown in %.1f s, %ld ticks, %ld variable lookups, %zu passes\n\n", title.c_str(),
                SimAircraft.Seconds, (GetTickCount() - started) / 1000.0, ticks, SimLookups, passes.size());
    Summary_Print(stdout, passes);
    FILE* summary = std::fopen((base + "-summary.txt").c_str(), "w");
    if (summary != nullptr) {
        std::fprintf(summary, "%s\n", title.c_str());
        Summary_Print(summary, passes);
        std::fclose(summary);
    }
    std::printf("\nwritten: %s.csv, %s.svg, %s-summary.txt", base.c_str(), base.c_str(), base.c_str());
    if (FramesWritten > 0)
        std::printf(", %d frames in %s", FramesWritten, FramesFolder().c_str());
    std::printf("\n");
    if (passes.empty())
        std::printf("no pass: the module never wrote the viewpoint (is FlyByActive 0?)\n");
    return 0;
}

// The screen from the window's top left corner, as the display shows it: the window with
// whatever menu or dialog lies over it.
static bool Screenshot(HWND window, const std::string& path)
{
    RECT frame;
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> bgrx(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bgrx.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (rows != height)
        return false;
    Image image = Image_Make(width, height);
    for (size_t i = 0, j = 0; i < bgrx.size(); i += 4, j += 3) {
        image.Pixels[j] = bgrx[i + 2];
        image.Pixels[j + 1] = bgrx[i + 1];
        image.Pixels[j + 2] = bgrx[i];
    }
    return Image_WritePpm(image, path);
}

// --quit-after: the end of a scripted interactive run, whatever dialog or menu is open.
static DWORD WINAPI QuitLater(LPVOID parameter)
{
    Sleep(static_cast<DWORD>(Run.QuitAfter * 1000.0));
    if (!Run.Screenshot.empty() && !Screenshot(static_cast<HWND>(parameter), Run.Screenshot))
        std::fprintf(stderr, "hostsim: cannot save the screenshot %s\n", Run.Screenshot.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(0);
}

static int Interactive(HWND window)
{
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    LastRealTime = timeGetTime();
    SetTimer(window, TIMER_TICK, TICK_MILLISECONDS, nullptr);
    if (!Run.Choose.empty() || Run.OpenMenu)
        SetTimer(window, TIMER_SCRIPT, static_cast<UINT>(Run.After * 1000.0), nullptr);
    if (Run.QuitAfter > 0.0)
        CloseHandle(CreateThread(nullptr, 0, QuitLater, window, 0, nullptr));
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

int main(int argc, char** argv)
{
    bool help = false;
    std::string problem;
    if (!Options_Parse(argc, argv, &Run, &help, &problem)) {
        std::fprintf(stderr, "hostsim: %s\n", problem.c_str());
        return 2;
    }
    if (help) {
        std::fputs(OPTIONS_USAGE, stdout);
        return 0;
    }
    const std::string folder = Sim_ProgramFolder();
    if (Run.ScenarioPath.empty())
        Run.ScenarioPath = folder + "scenarios\\circuit.txt";
    if (Run.ModulesFolder.empty())
        Run.ModulesFolder = folder + "modules";

    std::string error;
    if (!Scenario_Load(Run.ScenarioPath, &Flight, &error)) {
        std::fprintf(stderr, "hostsim: %s\n", error.c_str());
        return 2;
    }
    SimAircraft = Flight_Start(Flight);
    Map = Map_Plan(Flight, 1.0);

    if (!HostSideWin32_CommitViewpoint()) {
        std::fprintf(stderr, "hostsim: the viewpoint's address 0x%08lX is taken in this process\n",
                     static_cast<unsigned long>(HOSTSIDE_VIEWPOINT_ADDRESS));
        return 1;
    }
    // The module looks the window up while it loads, so the window comes first.
    HWND window = CreateMainWindow();
    if (window == nullptr) {
        std::fprintf(stderr, "hostsim: cannot create the main window (error %lu)\n", GetLastError());
        return 1;
    }
    for (const ScenarioSetting& s : Flight.Settings)
        if (!Sim_WriteSetting(s.Name.c_str(), s.Value, &error)) {
            std::fprintf(stderr, "hostsim: %s\n", error.c_str());
            return 1;
        }
    for (const ScenarioSetting& s : Run.Sets)
        if (!Sim_WriteSetting(s.Name.c_str(), s.Value, &error)) {
            std::fprintf(stderr, "hostsim: %s\n", error.c_str());
            return 1;
        }
    std::vector<HMODULE> modules = Sim_LoadModules(Run.ModulesFolder, Run.Headless, &error);
    if (!error.empty() || modules.empty()) {
        std::fprintf(stderr, "hostsim: %s\n", error.c_str());
        Sim_UnloadModules(&modules);
        return 1;
    }

    const int status = Run.Headless ? Headless(window) : Interactive(window);
    Sim_UnloadModules(&modules);
    if (IsWindow(window))
        DestroyWindow(window);
    return status;
}
