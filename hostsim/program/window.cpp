// The host's main window: the map and the camera view of the flight, a status panel, the
// host's menus, and the flight at 1 to 32 times real time.
#include "hostsim/program/window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "hostsim/flight/flight.h"
#include "hostsim/host/host_side_win32.h"
#include "hostsim/host/sim.h"
#include "hostsim/pictures/camera_view.h"
#include "hostsim/pictures/frame.h"
#include "hostsim/pictures/image.h"
#include "hostsim/host/utf8_win32.h"
#include "hostsim/pictures/map.h"
#include "hostsim/pictures/text.h"
#include "hostsim/program/open_flight.h"
#include "hostsim/program/session.h"
#include "hostsim/record/passes.h"

// The map on the left, the camera view on the right, the status below it; pixels.
static const int MAP_SIZE = 480;
static const int CLIENT_WIDTH = MAP_SIZE + CAMERA_VIEW_WIDTH, CLIENT_HEIGHT = MAP_SIZE;
static const int STATUS_MARGIN = 12, STATUS_LINE_HEIGHT = 18;
static const int ZOOM_LABEL_MARGIN = 6;  // pixels from the camera view's bottom left corner
static const double LONGEST_STEP_SECONDS = 0.25;  // wall time: a stalled timer does not make the aircraft jump
// The slider under the status panel: a point of the flight to go to, in whole seconds.
static const int SLIDER_HEIGHT = 24;
static const int SLIDER_ID = 201;
// A slew holds the aircraft at its new place while the module's clock runs on in ticks of
// this much, the most a tick of the module counts, until the module starts its next pass
// there; for a pass's length (the longer of the latest period and the duration given) and a
// little more, and never longer than SLEW_MOST_SECONDS.
static const double SLEW_TICK_SECONDS = 1.0;
static const double SLEW_SLACK_SECONDS = 2.0;
static const double SLEW_MOST_SECONDS = 3600.0;

// The host's own menu commands.
enum {
    ID_RESTART = 100, ID_PAUSE, ID_EXIT, ID_HOST_ABOUT, ID_VIEW_MAP, ID_VIEW_CAMERA, ID_OPEN_FLIGHT, ID_AIRCRAFT_KIND,
    ID_FASTER, ID_SLOWER,
    ID_SPEED_FIRST  // ID_SPEED_FIRST + i plays at 2^i times, up to the fastest
};
static const int SPEED_ITEMS = 6;  // 1x, 2x, 4x ... 32x
// The camera view's zoom, by the menu or the simulator's zoom keys: = (or +) in, - out,
// Backspace back to 1.
enum { ID_ZOOM_IN = 120, ID_ZOOM_OUT, ID_ZOOM_NORMAL };
static double Zoom = 1.0;
static const UINT_PTR TIMER_TICK = 1;
// Where the module's pop-up is, as a person reads it (the menu shows "Tail&wisp" with its
// mnemonic underlined, not as text).
static const char MODULE_MENU[] = "Views > Tailwisp";

// The interactive run's clock, on the user-interface thread: written by the menu and the
// tick timer, read by the tick timer and the status panel.
static bool Paused;
static uint32_t LastRealTime;  // timeGetTime at the previous timer tick, milliseconds
// The flight against the wall clock, and the module's clock (SimClock) that runs with it.
static FlightPlayback Playback;
static bool TickPosted;         // a tick is on its way to the module and the host has not seen it back
static int SlewTicksLeft;       // ticks the aircraft is held after a slew, until the module's next pass
static bool SliderDragged;      // the slider's thumb is held: the painting leaves it where it is
static HWND Slider;             // the point of the flight, the window's child
static HACCEL SpeedKeys;        // + and - for the playback speed
// The map's layer, drawn by the painting alone.
static MapLayer MapPicture;
// The status panel, a static control whose text the painting writes (so that a screen reader
// or a test reads it); the window's child.
static HWND StatusPanel;
static const int STATUS_ID = 200;
static const int STATUS_LINES = 8;

// Where the module's pop-up and its switch are, as their texts read without the mnemonic marker.
static const int VIEWS_POSITION = 3;  // the fourth drop-down, from 0 at the left
static const char MODULE_POPUP_TEXT[] = "Tailwisp";
static const char MODULE_SWITCH_TEXT[] = "Activate Fly-by";

static HMENU MenuBar(void)
{
    HMENU bar = CreateMenu();
    const std::string settingsHint = std::string("Settings are the module's: ") + MODULE_MENU;
    struct Item { UINT Flags; UINT_PTR Id; const char* Text; };
    const struct { const char* Title; std::vector<Item> Items; } dropdowns[] = {
        {"&Flights",
         {{MF_STRING, ID_OPEN_FLIGHT, "&Open flight..."}, {MF_STRING, ID_RESTART, "&Restart flight"},
          {MF_SEPARATOR, 0, ""}, {MF_STRING, ID_EXIT, "E&xit"}}},
        {"&World", {{MF_STRING, ID_PAUSE, "&Pause"}, {MF_SEPARATOR, 0, ""}, {MF_STRING, ID_FASTER, "&Faster\tNum +"},
                    {MF_STRING, ID_SLOWER, "&Slower\tNum -"}, {MF_SEPARATOR, 0, ""},
                    {MF_STRING, ID_SPEED_FIRST + 0, "Playback speed &1x"}, {MF_STRING, ID_SPEED_FIRST + 1, "Playback speed &2x"},
                    {MF_STRING, ID_SPEED_FIRST + 2, "Playback speed &4x"}, {MF_STRING, ID_SPEED_FIRST + 3, "Playback speed &8x"},
                    {MF_STRING, ID_SPEED_FIRST + 4, "Playback speed 1&6x"},
                    {MF_STRING, ID_SPEED_FIRST + 5, "Playback speed &32x"}}},
        {"&Aircraft", {{MF_STRING | MF_GRAYED, ID_AIRCRAFT_KIND, "Scripted by the scenario"}}},
        {"&Views", {{MF_STRING | MF_CHECKED | MF_GRAYED, ID_VIEW_MAP, "&Map"},
                    {MF_STRING | MF_CHECKED | MF_GRAYED, ID_VIEW_CAMERA, "&Camera view"},
                    {MF_SEPARATOR, 0, ""}, {MF_STRING, ID_ZOOM_IN, "Zoom &in\t="},
                    {MF_STRING, ID_ZOOM_OUT, "Zoom &out\t-"}, {MF_STRING, ID_ZOOM_NORMAL, "&Normal zoom\tBackspace"}}},
        {"&Options", {{MF_STRING | MF_GRAYED, 0, settingsHint.c_str()}}},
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

// An item's text as a person reads it: without the "&" that marks its mnemonic.
static std::string ItemText(HMENU menu, int position)
{
    char text[128] = "";
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    std::string shown;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != '&')
            shown += *c;
    return shown;
}

// The module's pop-up in the Views drop-down, found by its text; null while it shows none. The
// module brings its pop-up up to date when the menus open (WM_INITMENU), so the host asks it
// to first.
static HMENU ModulePopup(HWND window)
{
    HMENU bar = GetMenu(window);
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    HMENU views = GetSubMenu(bar, VIEWS_POSITION);
    for (int i = 0; views != nullptr && i < GetMenuItemCount(views); ++i) {
        HMENU popup = GetSubMenu(views, i);
        if (popup != nullptr && ItemText(views, i) == MODULE_POPUP_TEXT)
            return popup;
    }
    return nullptr;
}

// The position of the item that reads `text` in the module's pop-up; -1 when there is none.
static int ModuleItem(HMENU popup, const char* text)
{
    for (int j = 0; popup != nullptr && j < GetMenuItemCount(popup); ++j)
        if (ItemText(popup, j) == text)
            return j;
    return -1;
}

UINT Window_ModuleCommand(HWND window, const char* itemText)
{
    HMENU popup = ModulePopup(window);
    const int item = ModuleItem(popup, itemText);
    if (item < 0)
        return 0;
    const UINT id = GetMenuItemID(popup, item);
    return id == static_cast<UINT>(-1) ? 0 : id;
}

// Whether the module's fly-by is on, as its pop-up shows it: the check mark of "Activate
// Fly-by"; "not known" while the module shows no such pop-up.
static std::string FlyByShown(HWND window)
{
    HMENU popup = ModulePopup(window);
    const int item = ModuleItem(popup, MODULE_SWITCH_TEXT);
    if (item < 0)
        return std::string("fly-by: not known (no ") + MODULE_MENU + " pop-up)";
    return (GetMenuState(popup, static_cast<UINT>(item), MF_BYPOSITION) & MF_CHECKED) != 0
               ? "fly-by: on"
               : "fly-by: OFF (Activate Fly-by unchecked): the module puts no viewpoint";
}

// The panel's lines, from what the session has observed so far: nothing here walks the rows.
static std::string StatusText(HWND window)
{
    std::string lines[STATUS_LINES];
    char line[160];
    const bool recorded = Session.Flight.Kind == FLIGHT_RECORDED;
    std::snprintf(line, sizeof line, "%s   t = %.1f of %.0f s   at %dx%s", Session.Flight.Name.c_str(), SimAircraft.Seconds,
                  Flight_Seconds(Session.Flight), Playback.Speed,
                  Paused ? "   (paused)" : !IsWindowEnabled(window) ? "   (stopped: a dialog is open)" : "");
    lines[0] = line;
    std::snprintf(line, sizeof line, "flight %d%s", Session.Flights,
                  Session.LastRestart == SESSION_RESTARTED_AT_END
                      ? (recorded ? ": restarted at the end of the recorded flight" : ": restarted at the end of the scenario")
                  : Session.LastRestart == SESSION_RESTARTED_BY_MENU ? ": restarted from the menu"
                  : Session.LastRestart == SESSION_FLIGHT_OPENED ? ": opened from a file" : "");
    lines[1] = line;
    std::snprintf(line, sizeof line, "aircraft %s: %.0f m, %.0f kt, heading %03.0f, pitch %+.1f",
                  recorded ? "flown from the log" : "scripted", SimAircraft.Altitude, SimAircraft.SpeedKnots,
                  SimAircraft.Heading, SimAircraft.Pitch);
    lines[2] = line;
    lines[3] = FlyByShown(window);
    lines[4] = "passes this flight: " + std::to_string(Session.Starts.Passes);
    lines[5] = PassStarts_Status(Session.Starts, SimAircraft.Seconds);
    if (const PassSummary* p = Passes_LatestComplete(Session.Table)) {
        std::snprintf(line, sizeof line, "pass %d: closest %.1f m on the %s, viewpoint %+.0f m", p->Number,
                      p->ClosestMetres, p->Side > 0 ? "right" : p->Side < 0 ? "left" : "track", p->HeightMetres);
        lines[6] = line;
    }
    lines[7] = std::string(MODULE_MENU) + ": Activate Fly-by, Configure..., About...";
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// The Aircraft drop-down says what moves the aircraft: the scenario's legs or a log's fixes.
static void ShowFlightKind(HWND window)
{
    static int shownKind = -1;  // the kind the menu names; none before the first paint
    if (Session.Flight.Kind == shownKind)
        return;
    shownKind = Session.Flight.Kind;
    const char* const text = Session.Flight.Kind == FLIGHT_RECORDED ? "Flown through the recorded log's fixes"
                                                                    : "Scripted by the scenario";
    ModifyMenuA(GetMenu(window), ID_AIRCRAFT_KIND, MF_BYCOMMAND | MF_STRING | MF_GRAYED, ID_AIRCRAFT_KIND, text);
}

// The slider at the aircraft's point of the flight, over the whole flight, unless it is held.
static void ShowPoint(void)
{
    if (SliderDragged)
        return;
    const LPARAM end = static_cast<LPARAM>(std::ceil(Flight_Seconds(Session.Flight)));
    if (SendMessageA(Slider, TBM_GETRANGEMAX, 0, 0) != end)
        SendMessageA(Slider, TBM_SETRANGEMAX, TRUE, end);
    SendMessageA(Slider, TBM_SETPOS, TRUE, static_cast<LPARAM>(SimAircraft.Seconds));
}

static void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Map_UpdateLayer(&MapPicture, MAP_SIZE, MAP_SIZE, Session.Flight, Session.Map);
    Image map;
    Image camera = Image_Make(CAMERA_VIEW_WIDTH, CAMERA_VIEW_HEIGHT);
    Map_DrawOverLayer(&map, MapPicture, Session.Map, SimAircraft, Session.View, Session.ViewWritten);
    CameraView_Draw(&camera, Session.Flight, SimAircraft, Session.View, Session.ViewWritten, Zoom);
    Text_DrawLabel(&camera, ZOOM_LABEL_MARGIN, CAMERA_VIEW_HEIGHT - ZOOM_LABEL_MARGIN - TEXT_LABEL_HEIGHT,
                   Frame_ZoomWords(Zoom), TEXT_INK, TEXT_PLATE);
    Blit(dc, map, 0, 0);
    Blit(dc, camera, MAP_SIZE, 0);
    RECT below = {MAP_SIZE, CAMERA_VIEW_HEIGHT, CLIENT_WIDTH, CLIENT_HEIGHT};
    FillRect(dc, &below, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(window, &paint);
    // The panel's text is UTF-8 (a flight's name in any characters), so the wide function.
    SetWindowTextW(StatusPanel, Utf8_ToWide(StatusText(window)).c_str());
    ShowFlightKind(window);
    ShowPoint();
}

// A zoom command from the menu or its key: the camera view redrawn at the new zoom.
static void OnZoom(HWND window, WORD id)
{
    Zoom = id == ID_ZOOM_NORMAL ? 1.0 : CameraView_Zoomed(Zoom, id == ID_ZOOM_IN ? 1 : -1);
    InvalidateRect(window, nullptr, FALSE);
}

// The simulator's zoom keys, as the menu's commands.
static bool OnZoomKey(HWND window, WPARAM key)
{
    const WORD id = key == '=' || key == '+' ? ID_ZOOM_IN : key == '-' ? ID_ZOOM_OUT : key == '\b' ? ID_ZOOM_NORMAL : 0;
    if (id != 0)
        OnZoom(window, id);
    return id != 0;
}

// Whether the flight stands: paused, or a modal dialog (the module's, the host's About) over
// the window, which the dialog disables. The module's clock stands with it.
static bool FlightStands(HWND window)
{
    return Paused || !IsWindowEnabled(window);
}

// The next tick of the module: one step of the flight owed (or of a slew's hold, the aircraft
// where it is), the module's clock moved on by as much, and the tick posted, as the simulator
// posts it. Its return (OnTickSeen) asks for the next while more is owed.
static void PostNextTick(HWND window)
{
    if (SlewTicksLeft > 0) {
        --SlewTicksLeft;
        Flight_PlaybackHold(&Playback, SLEW_TICK_SECONDS);
    } else if (const double step = Flight_PlaybackStep(&Playback, SESSION_TICK_SECONDS); step > 0.0) {
        Session_Advance(step);
        if (Flight_Finished(SimAircraft, Session.Flight))
            Session_Restart(SESSION_RESTARTED_AT_END);
    }
    SimClock = Flight_PlaybackClock(Playback, SESSION_CLOCK_AT_START);
    TickPosted = PostMessageA(window, HOSTSIDE_TICK_MESSAGE, 0, 0) != 0;
}

// The wall clock's time since the last timer tick, times the playback speed, is owed to the
// flight, unless it stands; a tick goes to the module in any case, as the simulator's do.
static void OnTimerTick(HWND window)
{
    const uint32_t now = timeGetTime();
    const double seconds = std::fmin((now - LastRealTime) / 1000.0, LONGEST_STEP_SECONDS);
    LastRealTime = now;
    if (!FlightStands(window))
        Flight_PlaybackOwe(&Playback, seconds);
    if (!TickPosted)
        PostNextTick(window);
}

// The module has had its tick: the host reads the fields back, and ticks again at once while
// flight is owed (at N times, N ticks a timer tick) or a slew waits for the module's pass.
static void OnTickSeen(HWND window)
{
    TickPosted = false;
    const TraceRow& row = Session_ObserveTick();
    if (row.PassStart)
        SlewTicksLeft = 0;
    if (IsWindowVisible(window))  // a headless run never shows the window
        InvalidateRect(window, nullptr, FALSE);
    if ((SlewTicksLeft > 0 || Playback.Owed > 0.0) && !FlightStands(window))  // never so in a headless run
        PostNextTick(window);
}

// The aircraft put at `seconds` into the flight, as the simulator's slew puts it. The module
// counts its pass down by its clock alone and does not look at where the aircraft went, so the
// host holds the aircraft there while the module's clock runs on (as it runs on while the
// simulator slews), tick by tick, until the module starts its next pass there.
static void GoTo(double seconds)
{
    Session_GoTo(seconds);
    Playback.Owed = 0.0;
    const double longest = std::fmin(std::fmax(Session.Starts.Period, Session.PassSeconds) + SLEW_SLACK_SECONDS,
                                     SLEW_MOST_SECONDS);
    SlewTicksLeft = static_cast<int>(std::ceil(longest / SLEW_TICK_SECONDS));
}

// The playback speed: `speed` times real time, held to the speeds there are; the menu's
// check on the speed's item.
static void SetSpeed(HWND window, int speed)
{
    Playback.Speed = Flight_PlaybackSpeed(speed);
    for (int i = 0; i < SPEED_ITEMS; ++i)
        CheckMenuItem(GetMenu(window), static_cast<UINT>(ID_SPEED_FIRST + i),
                      MF_BYCOMMAND | ((1 << i) == Playback.Speed ? MF_CHECKED : MF_UNCHECKED));
    InvalidateRect(window, nullptr, FALSE);
}

// The slider moved: a click, a key or the thumb let go goes to its point; a thumb still held
// only keeps the painting off it.
static void OnSlider(WORD code)
{
    SliderDragged = code == TB_THUMBTRACK;
    if (code == TB_THUMBTRACK || code == TB_ENDTRACK)
        return;
    GoTo(static_cast<double>(SendMessageA(Slider, TBM_GETPOS, 0, 0)));
}

static void OnCommand(HWND window, WORD id)
{
    switch (id) {
    case ID_OPEN_FLIGHT:
        OpenFlight_Choose(window);
        break;
    case ID_RESTART:
        Session_Restart(SESSION_RESTARTED_BY_MENU);
        break;
    case ID_PAUSE:
        Paused = !Paused;
        CheckMenuItem(GetMenu(window), ID_PAUSE, MF_BYCOMMAND | (Paused ? MF_CHECKED : MF_UNCHECKED));
        break;
    case ID_EXIT:
        DestroyWindow(window);
        break;
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_ZOOM_NORMAL:
        OnZoom(window, id);
        break;
    case ID_FASTER:
        SetSpeed(window, Playback.Speed * 2);
        break;
    case ID_SLOWER:
        SetSpeed(window, Playback.Speed / 2);
        break;
    case ID_HOST_ABOUT:
        MessageBoxA(window, "A stand-in for the simulator: it flies a scripted aircraft, serves its "
                    "variables to the modules it loads and shows where they put the viewpoint.",
                    "Tailwisp stand-in host", MB_OK);
        break;
    default:
        if (id >= ID_SPEED_FIRST && id < ID_SPEED_FIRST + SPEED_ITEMS)
            SetSpeed(window, 1 << (id - ID_SPEED_FIRST));
        break;
    }
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case HOSTSIDE_TICK_MESSAGE:
        OnTickSeen(window);
        return 0;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == Slider)
            OnSlider(LOWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == TIMER_TICK)
            OnTimerTick(window);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        return 0;
    case WM_CHAR:
        if (OnZoomKey(window, wParam))
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_DROPFILES:
        OpenFlight_Drop(window, reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CTLCOLORSTATIC:  // the status panel on the white below the camera view
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND Window_Create(const char* programName, const std::string& flightName)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = HOSTSIDE_MAIN_WINDOW_CLASS;
    if (!RegisterClassA(&windowClass))
        return nullptr;
    const DWORD style = (WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX)) | WS_CLIPCHILDREN;
    RECT frame = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    AdjustWindowRect(&frame, style, TRUE);
    const std::string title = std::string(programName) + " - " + flightName;
    HWND window = CreateWindowA(HOSTSIDE_MAIN_WINDOW_CLASS, title.c_str(), style, 0, 0, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, MenuBar(), windowClass.hInstance, nullptr);
    if (window == nullptr)
        return nullptr;
    DragAcceptFiles(window, TRUE);  // a flight dropped on the window is flown (WM_DROPFILES)
    StatusPanel = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, MAP_SIZE + STATUS_MARGIN,
                                CAMERA_VIEW_HEIGHT + STATUS_MARGIN, CAMERA_VIEW_WIDTH - 2 * STATUS_MARGIN,
                                STATUS_LINES * STATUS_LINE_HEIGHT, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(STATUS_ID)), windowClass.hInstance, nullptr);
    SendMessageA(StatusPanel, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // The slider's class is the common controls'; loading them registers it, and by name adds
    // no import.
    LoadLibraryA("comctl32.dll");
    Slider = CreateWindowA(TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS,
                           MAP_SIZE + STATUS_MARGIN, CLIENT_HEIGHT - SLIDER_HEIGHT, CAMERA_VIEW_WIDTH - 2 * STATUS_MARGIN,
                           SLIDER_HEIGHT, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(SLIDER_ID)),
                           windowClass.hInstance, nullptr);
    // The numeric keypad's + and - for the playback speed; the main keyboard's = (+) and - are
    // the camera view's zoom, as in the simulator (OnZoomKey).
    static const ACCEL KEYS[] = {{FVIRTKEY, VK_ADD, ID_FASTER}, {FVIRTKEY, VK_SUBTRACT, ID_SLOWER}};
    SpeedKeys = CreateAcceleratorTableA(const_cast<ACCEL*>(KEYS), sizeof KEYS / sizeof KEYS[0]);
    return window;
}

void Window_GoTo(double seconds)
{
    GoTo(seconds);
}

int Window_Run(HWND window, int playbackSpeed)
{
    SetSpeed(window, playbackSpeed);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    LastRealTime = timeGetTime();
    SimClock = Flight_PlaybackClock(Playback, SESSION_CLOCK_AT_START);
    SetTimer(window, TIMER_TICK, SESSION_TICK_MILLISECONDS, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (SpeedKeys != nullptr && TranslateAcceleratorA(window, SpeedKeys, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
