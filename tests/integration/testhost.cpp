// The stand-in simulator of the integration tests: windows, what its panel services serve,
// the module's clock and generator, and message boxes.
#include "tests/integration/testhost.h"

#include <gtest/gtest.h>

#include <cstring>

// ---- Panel services, clock and generator ----------------------------------------------------

HostScript TestHostScript;

// Counted apart from the script's list as well: a test may read the count from a second
// thread while the host's thread looks variables up.
static volatile LONG LookupCount;

int TestHost_Lookups(void)
{
    return static_cast<int>(InterlockedCompareExchange(&LookupCount, 0, 0));
}

// What the host side's LookupVariable serves.
static double ServeValues(uint32_t token)
{
    InterlockedIncrement(&LookupCount);
    return HostScript_Serve(&TestHostScript, token);
}

void TestHost_ResetScript(void)
{
    TestHostScript = HostScript();
    InterlockedExchange(&LookupCount, 0);
}

static DWORD WINAPI HostClock(void)
{
    return TestHostScript.Clock;
}

static int __cdecl HostRandom(void)
{
    return HostScript_Draw(&TestHostScript);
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

void* TestHost_PanelServices(void)
{
    return HostSide_PanelServices(ServeValues);
}

bool TestHost_Link(HMODULE module)
{
    return HostSideWin32_Link(module, TestHost_PanelServices());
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

// ---- The module's hook procedures ----------------------------------------------------------

static TestHostHooks* Capturing;
static TestHostHookMode CaptureMode;

static HHOOK WINAPI CaptureHook(int type, HOOKPROC procedure, HINSTANCE instance, DWORD thread)
{
    (type == WH_CALLWNDPROC ? Capturing->Sent : Capturing->Queued) = procedure;
    if (CaptureMode == TESTHOST_HOOKS_REAL)
        return SetWindowsHookExA(type, procedure, instance, thread);
    return reinterpret_cast<HHOOK>(static_cast<intptr_t>(type) + 1);  // not a real hook
}

static BOOL WINAPI ForgetHook(HHOOK)
{
    return TRUE;
}

static LRESULT WINAPI PassNowhere(HHOOK, int, WPARAM, LPARAM)
{
    return 0;
}

// While TestHost_CallSentHook calls the procedure itself, there is no chain to hand on to.
static bool CallingDirectly;

static LRESULT WINAPI HandOn(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    return CallingDirectly ? 0 : CallNextHookEx(hook, code, wParam, lParam);
}

typedef BOOL(WINAPI* EntryRoutine)(HINSTANCE, DWORD, LPVOID);

static EntryRoutine EntryOf(HMODULE module)
{
    const unsigned char* base = reinterpret_cast<const unsigned char*>(module);
    const IMAGE_NT_HEADERS32* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    return reinterpret_cast<EntryRoutine>(const_cast<unsigned char*>(base) + nt->OptionalHeader.AddressOfEntryPoint);
}

bool TestHost_CaptureHooks(HMODULE module, TestHostHookMode mode, TestHostHooks* hooks)
{
    const EntryRoutine entry = EntryOf(module);
    entry(module, DLL_PROCESS_DETACH, nullptr);  // the real hooks go
    *hooks = TestHostHooks();
    Capturing = hooks;
    CaptureMode = mode;
    if (ImportPatch_Redirect(module, "user32.dll", "SetWindowsHookExA", reinterpret_cast<void*>(CaptureHook)) ==
        nullptr)
        return false;
    if (mode == TESTHOST_HOOKS_STUBBED &&
        ImportPatch_Redirect(module, "user32.dll", "UnhookWindowsHookEx", reinterpret_cast<void*>(ForgetHook)) == nullptr)
        return false;
    void* const handOn = reinterpret_cast<void*>(mode == TESTHOST_HOOKS_REAL ? HandOn : PassNowhere);
    if (ImportPatch_Redirect(module, "user32.dll", "CallNextHookEx", handOn) == nullptr)
        return false;
    entry(module, DLL_PROCESS_ATTACH, nullptr);
    return hooks->Sent != nullptr && hooks->Queued != nullptr;
}

LRESULT TestHost_CallSentHook(const TestHostHooks* hooks, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWPSTRUCT sent = {lParam, wParam, message, window};
    CallingDirectly = true;
    const LRESULT result = hooks->Sent(HC_ACTION, 0, reinterpret_cast<LPARAM>(&sent));
    CallingDirectly = false;
    return result;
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

// Box watches running; while there are none, any message box is unexpected.
static volatile LONG Watching;

void TestHost_StartBoxWatch(TestHostBoxWatch* watch, DWORD thread)
{
    InterlockedIncrement(&Watching);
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
    InterlockedDecrement(&Watching);
}

// ---- Message boxes nobody expects -------------------------------------------------------------

// A message box blocks the thread that shows it: one that a test does not expect (the module
// not finding the host's window, say) would hold the test until ctest's timeout. A guard
// thread closes it and fails the test at once, with the box's text.
static const char MESSAGE_BOX_CAPTION[] = "Error";  // what a box without a caption of its own shows

static BOOL CALLBACK MatchOwnMessageBox(HWND window, LPARAM lParam)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[16] = "";
    char caption[16] = "";
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, caption, sizeof caption);
    if (process != GetCurrentProcessId() || std::strcmp(name, "#32770") != 0 ||
        std::strcmp(caption, MESSAGE_BOX_CAPTION) != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = window;
    return FALSE;
}

// Set when the tests have ended: the guard ends before the process does. A thread still at work
// in user32 while the process exits can fault in its teardown, turning a passing run's exit code
// into a failure (Wine does, under load).
static volatile LONG GuardStopping;

static DWORD WINAPI GuardAgainstBoxes(void*)
{
    while (!GuardStopping) {
        HWND box = nullptr;
        if (Watching == 0)
            EnumWindows(MatchOwnMessageBox, reinterpret_cast<LPARAM>(&box));
        if (box != nullptr) {
            ADD_FAILURE() << "an unexpected message box: \"" << TestHost_DialogStaticText(box) << "\"";
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        Sleep(POLL_MILLISECONDS);
    }
    return 0;
}

class BoxGuard : public testing::Environment {
    void SetUp() override { Thread = CreateThread(nullptr, 0, GuardAgainstBoxes, nullptr, 0, nullptr); }
    void TearDown() override
    {
        InterlockedExchange(&GuardStopping, 1);
        WaitForSingleObject(Thread, INFINITE);
        CloseHandle(Thread);
    }
    HANDLE Thread = nullptr;
};
static testing::Environment* const Guard = testing::AddGlobalTestEnvironment(new BoxGuard);
