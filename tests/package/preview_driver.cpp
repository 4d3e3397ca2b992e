// Runs the release's TailwispPreview.exe as a simmer would, from the unpacked ZIP, and checks
// what it does from outside the process.
// Usage: preview_driver UNPACKED-FOLDER SCREENSHOT.ppm FOREIGN.dll
//
// First a double-click's start, no argument: the preview must show its window (the host's
// class, as the host side states it), have the Tailwisp.dll beside it loaded, fly passes at the
// pace of the registry's settings, not the built-in circuit's (the preview writes none), and
// end on WM_CLOSE. The window is saved as a picture; a second preview started meanwhile must be
// refused. Then a copy in a folder named in Greek and Japanese, outside the ANSI code page of a
// Western Windows, given a flight of such a name: it must load the DLL beside it and fly. Then
// the starts it must refuse, each with a message box that says why: no Tailwisp.dll beside it
// (in such a folder too, named in its characters), a DLL there that is no module of this host,
// a flight file it cannot read (of such a name too), a window of the host's class (the
// simulator's) already there. The registry's settings are put back as they were. Paths are
// UTF-8 here, as in the preview, and given to the wide functions.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hostsim/host/host_side.h"
#include "hostsim/host/utf8_win32.h"
#include "hostsim/pictures/capture.h"
#include "hostsim/pictures/image.h"

static const DWORD START_MILLISECONDS = 30000;   // for the window or a message box to come up
static const DWORD FLIGHT_MILLISECONDS = 7500;   // between the two looks at the status panel
static const DWORD CLOSE_MILLISECONDS = 15000;   // for the preview to end after WM_CLOSE
static const DWORD POLL_MILLISECONDS = 100;
static const int MESSAGE_TEXT_ID = 0xFFFF;       // the message box's text control
static const char MODULE_NAME[] = "Tailwisp.dll";
static const char PROGRAM_NAME[] = "TailwispPreview.exe";
// What the preview says when another program has a window of the host's class.
static const char ANOTHER_HOST_MESSAGE[] = "Close the simulator (or the other preview) first";
// A name in no Western code page: "flight" in Greek and in Japanese.
static const char FOREIGN_NAME[] = u8"\u03a0\u03c4\u03ae\u03c3\u03b7 \u98db\u884c";
// What the preview flies from the folder of that name: a flight long enough for the look.
static const char LONG_FLIGHT[] = "start 46.5 6.6 720 270\nleg 600 speed 90\n";

// What the test puts in the registry for the run: a pass every 3 s, where the built-in
// circuit's setting lines say 10 s. ORDER: HOSTSIDE_SETTING_NAMES.
static const char* const TEST_SETTINGS[HOSTSIDE_SETTING_COUNT] = {"1", "3", "50", "50", "0", "0"};
static const int DURATION_INDEX = 1;
static const long TEST_PASS_SECONDS = 3;

static int Failures;

static void Fail(const std::string& what)
{
    std::printf("FAILED: %s\n", what.c_str());
    std::fflush(stdout);
    ++Failures;
}

// ---- The registry ------------------------------------------------------------------------------

struct SavedValue {
    bool Present;
    std::string Text;
};

static bool ReadSetting(const char* name, std::string* text)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, HOSTSIDE_SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    char value[64] = "";
    DWORD size = sizeof value - 1, type = 0;
    const bool read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
                      type == REG_SZ;
    RegCloseKey(key);
    *text = value;
    return read;
}

static void WriteSetting(const char* name, const std::string* text)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, HOSTSIDE_SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        Fail(std::string("cannot open HKLM\\") + HOSTSIDE_SETTINGS_KEY);
        return;
    }
    if (text == nullptr)
        RegDeleteValueA(key, name);
    else
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                       static_cast<DWORD>(text->size() + 1));
    RegCloseKey(key);
}

// ---- The preview's process ---------------------------------------------------------------------

struct Preview {
    PROCESS_INFORMATION Process;
    bool Started;
};

static Preview Start(const std::string& program, const std::string& arguments)
{
    std::wstring line = Utf8_ToWide("\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    Preview preview = {};
    // The driver's own folder is the current one: the preview must find its DLL by its own path.
    preview.Started = CreateProcessW(Utf8_ToWide(program).c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &preview.Process) != 0;
    if (!preview.Started)
        Fail("cannot start " + program + " (error " + std::to_string(GetLastError()) + ")");
    return preview;
}

static void End(Preview* preview)
{
    if (!preview->Started)
        return;
    if (WaitForSingleObject(preview->Process.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(preview->Process.hProcess, 1);
    CloseHandle(preview->Process.hThread);
    CloseHandle(preview->Process.hProcess);
    preview->Started = false;
}

struct WindowSearch {
    DWORD Process;
    const char* Class;
    HWND Found;
};

static BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter)
{
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (process != search->Process || std::string(name) != search->Class || !IsWindowVisible(window))
        return TRUE;
    search->Found = window;
    return FALSE;
}

static HWND FindProcessWindow(const Preview& preview, const char* windowClass)
{
    WindowSearch search = {preview.Process.dwProcessId, windowClass, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

static std::string MessageText(HWND box)
{
    wchar_t text[4096] = L"";
    GetDlgItemTextW(box, MESSAGE_TEXT_ID, text, sizeof text / sizeof text[0]);
    return Utf8_FromWide(text);
}

// Waits for the main window or a message box of the preview, whichever comes; false when the
// process ended or neither came in time.
static bool WaitForWindow(const Preview& preview, HWND* main, HWND* box)
{
    *main = *box = nullptr;
    for (DWORD waited = 0; waited < START_MILLISECONDS; waited += POLL_MILLISECONDS) {
        *box = FindProcessWindow(preview, "#32770");
        *main = FindProcessWindow(preview, HOSTSIDE_MAIN_WINDOW_CLASS);
        if (*box != nullptr || *main != nullptr)
            return true;
        if (WaitForSingleObject(preview.Process.hProcess, POLL_MILLISECONDS) == WAIT_OBJECT_0)
            return false;
    }
    return false;
}

// A start the preview must refuse: a message box that says `expected`, and after its OK the
// preview's end with a failure.
static void ExpectRefusal(Preview* preview, const std::string& label, const char* expected)
{
    HWND main = nullptr, box = nullptr;
    if (!WaitForWindow(*preview, &main, &box) || box == nullptr) {
        Fail(label + ": no message box" + (main != nullptr ? ", the preview's window instead" : ""));
    } else {
        const std::string text = MessageText(box);
        std::printf("%s: \"%s\"\n", label.c_str(), text.c_str());
        if (text.find(expected) == std::string::npos)
            Fail(label + ": the message does not say '" + expected + "'");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        DWORD status = 0;
        if (WaitForSingleObject(preview->Process.hProcess, CLOSE_MILLISECONDS) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(preview->Process.hProcess, &status) || status == 0)
            Fail(label + ": the preview did not end with a failure after OK");
    }
    End(preview);
}

static std::string Folder(const std::string& path)
{
    return path.substr(0, path.find_last_of("\\/") + 1);
}

static std::wstring FullPath(const std::string& path)
{
    wchar_t full[MAX_PATH] = L"";
    GetFullPathNameW(Utf8_ToWide(path).c_str(), MAX_PATH, full, nullptr);
    return full;
}

// The path of the preview's loaded module of that file name; empty when it has none.
static std::string LoadedModule(const Preview& preview, const char* name)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, preview.Process.dwProcessId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return "";
    MODULEENTRY32W module = {};
    module.dwSize = sizeof module;
    std::string found;
    for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module))
        if (lstrcmpiW(module.szModule, Utf8_ToWide(name).c_str()) == 0)
            found = Utf8_FromWide(module.szExePath);
    CloseHandle(snapshot);
    return found;
}

// Whether the preview has the Tailwisp.dll of `folder` loaded; a failure says which it has.
static void ExpectModuleBeside(const Preview& preview, const std::string& folder)
{
    const std::string loaded = LoadedModule(preview, MODULE_NAME);
    if (lstrcmpiW(FullPath(loaded).c_str(), FullPath(folder + MODULE_NAME).c_str()) != 0)
        Fail("the preview has '" + loaded + "' loaded, not the " + MODULE_NAME + " beside it (" +
             Utf8_FromWide(FullPath(folder + MODULE_NAME).c_str()) + ")");
}

// The count on the status panel's "passes this flight: N" line; -1 when it shows none.
static long PassesShown(HWND main)
{
    HWND panel = FindWindowExA(main, nullptr, "Static", nullptr);
    char text[1024] = "";
    if (panel != nullptr)
        GetWindowTextA(panel, text, sizeof text);
    const char* line = std::strstr(text, "passes this flight: ");
    return line != nullptr ? std::strtol(line + std::strlen("passes this flight: "), nullptr, 10) : -1;
}

// ---- The runs ------------------------------------------------------------------------------------

// The preview's window, once it shows with the Tailwisp.dll of `folder` loaded; null (the
// preview ended) when a message box or nothing came instead.
static HWND WaitForFlight(Preview* preview, const std::string& folder)
{
    HWND main = nullptr, box = nullptr;
    if (!WaitForWindow(*preview, &main, &box) || box != nullptr) {
        Fail("no window from " + folder + PROGRAM_NAME + (box != nullptr ? ", a message box instead: " + MessageText(box) : ""));
        End(preview);
        return nullptr;
    }
    ExpectModuleBeside(*preview, folder);
    return main;
}

// The passes the host saw the module make, told from the viewpoint fields: at the registry's
// pace, 3 s, two or more in 7.5 s; at the circuit's own 10 s there would be one at most.
static void ExpectPasses(HWND main, const std::string& label)
{
    long before = PassesShown(main);
    for (DWORD waited = 0; before < 0 && waited < START_MILLISECONDS; waited += POLL_MILLISECONDS) {
        Sleep(POLL_MILLISECONDS);  // the panel's text is written by the window's first painting
        before = PassesShown(main);
    }
    Sleep(FLIGHT_MILLISECONDS);
    const long after = PassesShown(main);
    const long least = static_cast<long>(FLIGHT_MILLISECONDS / 1000) / TEST_PASS_SECONDS;
    std::printf("%s: passes this flight: %ld, %ld ms later %ld\n", label.c_str(), before, FLIGHT_MILLISECONDS, after);
    if (before < 0 || after - before < least)
        Fail(label + ": the view was re-placed " + std::to_string(after - before) + " times in " +
             std::to_string(FLIGHT_MILLISECONDS) + " ms, not at least " + std::to_string(least) +
             " (a pass every " + std::to_string(TEST_PASS_SECONDS) + " s, as the registry says)");
}

// Ends the preview as its window's close box does.
static void Close(Preview* preview, HWND main)
{
    PostMessageA(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(preview->Process.hProcess, CLOSE_MILLISECONDS) != WAIT_OBJECT_0)
        Fail("the preview did not end within " + std::to_string(CLOSE_MILLISECONDS) + " ms of WM_CLOSE");
    End(preview);
}

static void FlyFromTheUnpackedFolder(const std::string& unpacked, const std::string& screenshot)
{
    const std::string program = unpacked + PROGRAM_NAME;
    Preview preview = Start(program, "");
    if (!preview.Started)
        return;
    HWND main = WaitForFlight(&preview, unpacked);
    if (main == nullptr)
        return;

    // The host's fixed viewpoint page: there in the preview, at the address the host side states.
    HANDLE process = OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, preview.Process.dwProcessId);
    uint8_t area[HOSTSIDE_VIEWPOINT_BYTES];
    SIZE_T read = 0;
    if (process == nullptr ||
        !ReadProcessMemory(process, reinterpret_cast<LPCVOID>(HOSTSIDE_VIEWPOINT_ADDRESS), area, sizeof area, &read) ||
        read != sizeof area)
        Fail("cannot read the viewpoint area at its fixed address in the preview");
    if (process != nullptr)
        CloseHandle(process);

    ExpectPasses(main, "from the unpacked folder");

    Image picture;
    if (!Capture_Window(main, &picture) || !Image_WritePpm(picture, screenshot))
        Fail("cannot save the screenshot " + screenshot);

    // A second preview while this one flies: refused, and this one flies on.
    Preview second = Start(program, "");
    if (second.Started)
        ExpectRefusal(&second, "a second preview", ANOTHER_HOST_MESSAGE);
    if (WaitForSingleObject(preview.Process.hProcess, 0) != WAIT_TIMEOUT || !IsWindow(main))
        Fail("the first preview did not outlive the second one's start");

    Close(&preview, main);

    // The module saved what it flew with; had the preview written the circuit's lines, that would be 10.
    std::string duration;
    if (!ReadSetting(HOSTSIDE_SETTING_NAMES[DURATION_INDEX], &duration) || duration != TEST_SETTINGS[DURATION_INDEX])
        Fail(std::string(HOSTSIDE_SETTING_NAMES[DURATION_INDEX]) + " is '" + duration + "' after the run, not '" +
             TEST_SETTINGS[DURATION_INDEX] + "': the preview wrote a setting");
}

static bool Copy(const std::string& from, const std::string& to)
{
    if (CopyFileW(Utf8_ToWide(from).c_str(), Utf8_ToWide(to).c_str(), FALSE))
        return true;
    Fail("cannot copy " + from + " to " + to);
    return false;
}

static void WriteText(const std::string& path, const char* text)
{
    FILE* file = _wfopen(Utf8_ToWide(path).c_str(), L"wb");
    if (file == nullptr) {
        Fail("cannot write " + path);
        return;
    }
    std::fputs(text, file);
    std::fclose(file);
}

// The DLLs a copied preview may have beside it.
enum Beside { BESIDE_NOTHING, BESIDE_REAL, BESIDE_FOREIGN };

// A folder `name` beside the driver with a copy of the preview and, as Tailwisp.dll, what
// `beside` says; its path, with a trailing backslash, or empty when the copy failed.
static std::string PreviewFolder(const std::string& name, Beside beside, const std::string& unpacked,
                                 const std::string& foreignDll)
{
    wchar_t here[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, here);
    const std::string folder = Utf8_FromWide(here) + "\\" + name + "\\";
    CreateDirectoryW(Utf8_ToWide(folder).c_str(), nullptr);
    DeleteFileW(Utf8_ToWide(folder + MODULE_NAME).c_str());
    if (!Copy(unpacked + PROGRAM_NAME, folder + PROGRAM_NAME))
        return "";
    if (beside != BESIDE_NOTHING && !Copy(beside == BESIDE_REAL ? unpacked + MODULE_NAME : foreignDll, folder + MODULE_NAME))
        return "";
    return folder;
}

// A copy in a folder named outside the code page, given a flight of such a name (the double
// click on a flight file, or a drop on the icon): it finds the DLL beside it and flies the file.
static void FlyFromAFolderNamedOutsideTheCodePage(const std::string& unpacked)
{
    const std::string folder = PreviewFolder(FOREIGN_NAME, BESIDE_REAL, unpacked, "");
    if (folder.empty())
        return;
    const std::string flight = folder + FOREIGN_NAME + ".txt";
    WriteText(flight, LONG_FLIGHT);
    Preview preview = Start(folder + PROGRAM_NAME, "\"" + flight + "\"");
    if (!preview.Started)
        return;
    HWND main = WaitForFlight(&preview, folder);
    if (main == nullptr)
        return;
    ExpectPasses(main, "from " + folder + " (ANSI code page " + std::to_string(GetACP()) + ")");
    Close(&preview, main);
}

// The starts the preview refuses, each in a folder of its own beside the driver: what lies
// beside the copied preview, its argument, and what its message box must say.
static void RefuseWithAMessage(const std::string& unpacked, const std::string& foreignDll)
{
    const std::string foreign = FOREIGN_NAME;
    const struct {
        std::string Folder;
        Beside Module;        // copied in as Tailwisp.dll
        std::string Flight;   // the name of a file written beside it and passed as the argument; empty: none
        std::string Expected; // in the message box's text
    } cases[] = {
        {"preview-alone", BESIDE_NOTHING, "", "Tailwisp.dll is not beside TailwispPreview.exe"},
        {"preview-alone-" + foreign, BESIDE_NOTHING, "", "\\preview-alone-" + foreign + "\\Tailwisp.dll)"},
        {"preview-foreign", BESIDE_FOREIGN, "", "not a module of this host"},
        {"preview-bad-flight", BESIDE_REAL, "bad-flight.txt", "bad-flight.txt:1: "},
        {"preview-bad-flight-" + foreign, BESIDE_REAL, foreign + ".txt", foreign + ".txt:1: "},
    };
    for (const auto& c : cases) {
        const std::string folder = PreviewFolder(c.Folder, c.Module, unpacked, foreignDll);
        if (folder.empty())
            continue;
        std::string argument;
        if (!c.Flight.empty()) {
            WriteText(folder + c.Flight, "start 46.5 6.61 720\n");
            argument = "\"" + folder + c.Flight + "\"";
        }
        Preview preview = Start(folder + PROGRAM_NAME, argument);
        if (preview.Started)
            ExpectRefusal(&preview, c.Folder, c.Expected.c_str());
    }
}

// The simulator already running, stood in for by a window of the host's class that the driver
// itself makes: another process's, as the preview sees it.
static void RefuseBesideTheSimulator(const std::string& unpacked)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = HOSTSIDE_MAIN_WINDOW_CLASS;
    HWND simulator = RegisterClassA(&windowClass) != 0
                         ? CreateWindowA(HOSTSIDE_MAIN_WINDOW_CLASS, "simulator", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                         nullptr, nullptr, windowClass.hInstance, nullptr)
                         : nullptr;
    if (simulator == nullptr) {
        Fail("cannot make a window of the host's class (error " + std::to_string(GetLastError()) + ")");
        return;
    }
    Preview preview = Start(unpacked + PROGRAM_NAME, "");
    if (preview.Started)
        ExpectRefusal(&preview, "beside the simulator", ANOTHER_HOST_MESSAGE);
    DestroyWindow(simulator);
    UnregisterClassA(HOSTSIDE_MAIN_WINDOW_CLASS, windowClass.hInstance);
}

// --help, as a double-click with the argument would start it: the usage in a box, the
// preview's own (no --headless), and after its OK a clean end.
static void ShowTheHelp(const std::string& unpacked)
{
    Preview preview = Start(unpacked + PROGRAM_NAME, "--help");
    if (!preview.Started)
        return;
    HWND main = nullptr, box = nullptr;
    if (!WaitForWindow(preview, &main, &box) || box == nullptr) {
        Fail("--help: no message box");
    } else {
        const std::string text = MessageText(box);
        std::printf("--help: \"%s\"\n", text.substr(0, text.find('\n')).c_str());
        for (const char* expected : {"Usage: TailwispPreview", "--playback-speed N", "--go-to S", "--write-settings"})
            if (text.find(expected) == std::string::npos)
                Fail(std::string("--help: the box does not say '") + expected + "'");
        for (const char* absent : {"--headless", "--out", "--frame-every"})
            if (text.find(absent) != std::string::npos)
                Fail(std::string("--help: the box names ") + absent + ", which is not the preview's");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        DWORD status = 1;
        if (WaitForSingleObject(preview.Process.hProcess, CLOSE_MILLISECONDS) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(preview.Process.hProcess, &status) || status != 0)
            Fail("--help: the preview did not end with 0 after OK");
    }
    End(&preview);
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: preview_driver UNPACKED-FOLDER SCREENSHOT.ppm FOREIGN.dll\n");
        return 2;
    }
    const std::string unpacked = Folder(std::string(argv[1]) + "\\");
    SavedValue saved[HOSTSIDE_SETTING_COUNT];
    for (int i = 0; i < HOSTSIDE_SETTING_COUNT; ++i) {
        saved[i].Present = ReadSetting(HOSTSIDE_SETTING_NAMES[i], &saved[i].Text);
        const std::string value = TEST_SETTINGS[i];
        WriteSetting(HOSTSIDE_SETTING_NAMES[i], &value);
    }
    FlyFromTheUnpackedFolder(unpacked, argv[2]);
    FlyFromAFolderNamedOutsideTheCodePage(unpacked);
    RefuseWithAMessage(unpacked, argv[3]);
    RefuseBesideTheSimulator(unpacked);
    ShowTheHelp(unpacked);
    for (int i = 0; i < HOSTSIDE_SETTING_COUNT; ++i)
        WriteSetting(HOSTSIDE_SETTING_NAMES[i], saved[i].Present ? &saved[i].Text : nullptr);
    std::printf("%s\n", Failures == 0 ? "preview_driver: all as expected" : "preview_driver: FAILED");
    return Failures == 0 ? 0 : 1;
}
