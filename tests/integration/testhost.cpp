// The stand-in simulator of the integration tests: windows, viewpoint fields, panel
// services, the module's clock and generator, dialogs and the registry key.
#include "tests/integration/testhost.h"

#include <cstring>

#include "hooks/hooks.h"
#include "module/host_interface.h"

// ---- The viewpoint fields -------------------------------------------------------------------

static const uintptr_t PAGE_BYTES = 4096;
static const uintptr_t ALLOCATION_BYTES = 65536;
static unsigned char* const ViewpointPage =
    reinterpret_cast<unsigned char*>(TESTHOST_VIEWPOINT_ADDRESS & ~(PAGE_BYTES - 1));

// Byte offsets from TESTHOST_VIEWPOINT_ADDRESS, as the simulator lays its fields out.
struct FieldSpan {
    size_t At, Bytes;
};
static const FieldSpan FIELDS[] = {
    {0, 4},   // latitude fraction
    {4, 4},   // latitude integer
    {8, 4},   // longitude fraction
    {12, 4},  // longitude integer
    {20, 2},  // altitude, whole metres
};

static unsigned char* Field(size_t at)
{
    return reinterpret_cast<unsigned char*>(TESTHOST_VIEWPOINT_ADDRESS) + at;
}

bool TestHost_CommitViewpoint(void)
{
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(ViewpointPage, &region, sizeof region) == sizeof region && region.State == MEM_COMMIT &&
        region.Protect == PAGE_READWRITE) {
        TestHost_ResetViewpoint();
        return true;
    }
    // A reservation starts on the 64 KiB allocation granularity; commit from there to the page's end.
    unsigned char* const reservation = reinterpret_cast<unsigned char*>(TESTHOST_VIEWPOINT_ADDRESS & ~(ALLOCATION_BYTES - 1));
    const size_t bytes = static_cast<size_t>(ViewpointPage + PAGE_BYTES - reservation);
    if (VirtualAlloc(reservation, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) != reservation)
        return false;
    TestHost_ResetViewpoint();
    return true;
}

void TestHost_ResetViewpoint(void)
{
    std::memset(ViewpointPage, FIXTURE_SENTINEL, PAGE_BYTES);
}

FixtureViewpoint TestHost_Viewpoint(void)
{
    FixtureViewpoint v;
    std::memcpy(&v.LatitudeFraction, Field(FIELDS[0].At), 4);
    std::memcpy(&v.LatitudeInteger, Field(FIELDS[1].At), 4);
    std::memcpy(&v.LongitudeFraction, Field(FIELDS[2].At), 4);
    std::memcpy(&v.LongitudeInteger, Field(FIELDS[3].At), 4);
    std::memcpy(&v.AltitudeMetres, Field(FIELDS[4].At), 2);
    return v;
}

static bool InField(const unsigned char* at)
{
    for (const FieldSpan& field : FIELDS)
        if (at >= Field(field.At) && at < Field(field.At + field.Bytes))
            return true;
    return false;
}

static bool PageIsSentinel(bool skipFields)
{
    for (const unsigned char* at = ViewpointPage; at < ViewpointPage + PAGE_BYTES; ++at)
        if (*at != FIXTURE_SENTINEL && !(skipFields && InField(at)))
            return false;
    return true;
}

bool TestHost_ViewpointUntouched(void) { return PageIsSentinel(false); }
bool TestHost_OnlyFieldsWritten(void) { return PageIsSentinel(true); }

// ---- Panel services, clock and generator ----------------------------------------------------

double TestHostValues[256];
int TestHostLookups;
uint32_t TestHostClock;
std::vector<int> TestHostDraws;
int TestHostDrawsTaken;

static void HOST_CALL LookupVariable(HostVariable* variable)
{
    ++TestHostLookups;
    variable->Value = TestHostValues[variable->TokenId & 0xFF];
}

alignas(8) static unsigned char PanelTable[PANEL_LOOKUP_VARIABLE_OFFSET + sizeof(LookupVariableFunction)];

void* TestHost_PanelServices(void)
{
    const LookupVariableFunction lookup = LookupVariable;
    std::memcpy(PanelTable + PANEL_LOOKUP_VARIABLE_OFFSET, &lookup, sizeof lookup);
    return PanelTable;
}

void TestHost_ResetScript(void)
{
    std::memset(TestHostValues, 0, sizeof TestHostValues);
    TestHostLookups = 0;
    TestHostClock = 0;
    TestHostDraws.clear();
    TestHostDrawsTaken = 0;
}

static DWORD WINAPI HostClock(void)
{
    return TestHostClock;
}

static int __cdecl HostRandom(void)
{
    const int draw = TestHostDrawsTaken < static_cast<int>(TestHostDraws.size()) ? TestHostDraws[TestHostDrawsTaken] : 0;
    ++TestHostDrawsTaken;
    return draw;
}

// ---- Windows of the host --------------------------------------------------------------------

static const char MAIN_CLASS[] = "FS98MAIN";
static const char OTHER_CLASS[] = "TailwispTestOther";
static const char* const DROPDOWNS[] = {"&File", "&Edit", "&World", "&Views", "&Options", "&Help"};
static const int DROPDOWN_COUNT = 6;

static LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TestHostWindowLog* log = reinterpret_cast<TestHostWindowLog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TestHostWindowLog()));
        break;
    case WM_NCDESTROY:
        delete log;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    case WM_COMMAND:
        if (log) {
            ++log->Commands;
            log->LastCommand = wParam;
        }
        return 0;
    case WM_INITMENU:
        if (log)
            ++log->InitMenus;
        return 0;
    default:
        if (message == TICK_MESSAGE && log) {
            ++log->Ticks;
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static void RegisterClasses(void)
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = MAIN_CLASS;
    RegisterClassA(&windowClass);
    windowClass.lpszClassName = OTHER_CLASS;
    RegisterClassA(&windowClass);
    registered = true;
}

HMENU TestHost_CreateMenuBar(int dropdowns)
{
    HMENU bar = CreateMenu();
    for (int i = 0; i < dropdowns && i < DROPDOWN_COUNT; ++i) {
        HMENU dropdown = CreatePopupMenu();
        AppendMenuA(dropdown, MF_STRING, 100 + 10 * i, "First item");
        AppendMenuA(dropdown, MF_STRING, 101 + 10 * i, "Second item");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(dropdown), DROPDOWNS[i]);
    }
    return bar;
}

static HWND CreateHostWindow(const char* className)
{
    RegisterClasses();
    // Left hidden: under a virtual display without a window manager, Wine waits two seconds
    // for every visible top-level window to be withdrawn again.
    return CreateWindowExA(0, className, "Tailwisp test host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                           TestHost_CreateMenuBar(DROPDOWN_COUNT), GetModuleHandleA(nullptr), nullptr);
}

HWND TestHost_CreateMainWindow(void) { return CreateHostWindow(MAIN_CLASS); }
HWND TestHost_CreateOtherWindow(void) { return CreateHostWindow(OTHER_CLASS); }

void TestHost_DestroyWindow(HWND window)
{
    DestroyWindow(window);
    TestHost_Pump();
}

const TestHostWindowLog* TestHost_WindowLog(HWND window)
{
    return reinterpret_cast<const TestHostWindowLog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void TestHost_Pump(void)
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// ---- The module -----------------------------------------------------------------------------

std::string TestHost_ModulePath(void)
{
    // The build path is a Unix one; Wine's drive Z: is the file system's root.
    std::string path = "Z:" TAILWISP_MODULE_FILE;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

HMODULE TestHost_Load(void)
{
    return LoadLibraryA(TestHost_ModulePath().c_str());
}

bool TestHost_Link(HMODULE module)
{
    HostImportList* imports = reinterpret_cast<HostImportList*>(GetProcAddress(module, "ImportTable"));
    if (imports == nullptr)
        return false;
    imports->PanelServices.Address = TestHost_PanelServices();
    return true;
}

bool TestHost_RedirectClockAndRandom(HMODULE module)
{
    return ImportPatch_Redirect(module, "winmm.dll", "timeGetTime", reinterpret_cast<void*>(HostClock)) != nullptr &&
           ImportPatch_Redirect(module, "msvcrt.dll", "rand", reinterpret_cast<void*>(HostRandom)) != nullptr;
}

HMODULE TestHost_Start(void)
{
    HMODULE module = TestHost_Load();
    if (module == nullptr)
        return nullptr;
    if (!TestHost_Link(module) || !TestHost_RedirectClockAndRandom(module)) {
        FreeLibrary(module);
        return nullptr;
    }
    return module;
}

// ---- Message boxes, from a second thread ----------------------------------------

static BOOL CALLBACK MatchDialog(HWND window, LPARAM lParam)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = window;
    return FALSE;
}

// A visible dialog (a message box among them) of the thread; null when it shows none.
static HWND FindDialog(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(thread, MatchDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

static const int POLL_MILLISECONDS = 10;

static BOOL CALLBACK CollectStatic(HWND control, LPARAM lParam)
{
    std::string* text = reinterpret_cast<std::string*>(lParam);
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    if (lstrcmpiA(name, "Static") != 0)
        return TRUE;
    char line[512] = "";
    if (GetWindowTextA(control, line, sizeof line) > 0) {
        if (!text->empty())
            *text += "\n";
        *text += line;
    }
    return TRUE;
}

std::string TestHost_DialogStaticText(HWND dialog)
{
    std::string text;
    EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&text));
    return text;
}

static DWORD WINAPI WatchBoxes(void* parameter)
{
    TestHostBoxWatch* watch = static_cast<TestHostBoxWatch*>(parameter);
    SetEvent(watch->Running);
    std::vector<HWND> closed;
    while (!watch->Stopping) {
        HWND box = FindDialog(watch->Watched);
        bool seen = false;
        for (HWND earlier : closed)
            seen = seen || earlier == box;
        if (box != nullptr && !seen) {
            watch->Texts.push_back(TestHost_DialogStaticText(box));
            closed.push_back(box);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        Sleep(POLL_MILLISECONDS);
    }
    return 0;
}

void TestHost_StartBoxWatch(TestHostBoxWatch* watch, DWORD thread)
{
    watch->Watched = thread;
    watch->Stopping = 0;
    watch->Texts.clear();
    watch->Running = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    watch->Thread = CreateThread(nullptr, 0, WatchBoxes, watch, 0, nullptr);
    // A thread's start needs the loader lock, which a module's start-up holds: the watch must
    // be running before the caller loads anything.
    WaitForSingleObject(watch->Running, INFINITE);
    CloseHandle(watch->Running);
    watch->Running = nullptr;
}

void TestHost_StopBoxWatch(TestHostBoxWatch* watch)
{
    InterlockedExchange(&watch->Stopping, 1);
    WaitForSingleObject(watch->Thread, INFINITE);
    CloseHandle(watch->Thread);
    watch->Thread = nullptr;
}
