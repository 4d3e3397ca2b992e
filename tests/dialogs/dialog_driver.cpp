// The dialog driver: an owner window, a driving thread, and the keys and clicks it sends.
#include "tests/dialogs/dialog_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "module/entry.h"

// This program is the module: the dialogs load their templates from its resources.
HINSTANCE ModuleInstance = GetModuleHandleA(nullptr);

// Wine hands top-level windows to the X window manager and, each time one is hidden, waits
// up to 2 s for a manager that the virtual display does not have. This program's windows
// are unmanaged instead: Wine reads the per-program setting when its X11 driver starts, at
// the first window, which comes after this runs. It lives in the build's private prefix.
static bool UnmanageWindows(void)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return false;
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/')
            name = c + 1;
    }
    const std::string key = std::string("Software\\Wine\\AppDefaults\\") + name + "\\X11 Driver";
    HKEY handle;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExA(handle, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}
static const bool WINDOWS_UNMANAGED = UnmanageWindows();

static const DWORD PATIENCE_MS = 10000;  // longest wait for the dialog's thread to respond
static const DWORD POLL_MS = 10;

HWND Driver_CreateOwner(int x, int y, int width, int height)
{
    static const char CLASS_NAME[] = "TailwispTestOwner";
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassA(&windowClass);  // fails harmlessly once registered
    HWND owner = CreateWindowA(CLASS_NAME, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height,
                               nullptr, nullptr, windowClass.hInstance, nullptr);
    UpdateWindow(owner);
    return owner;
}

template <typename Condition>
static bool WaitFor(Condition condition)
{
    for (DWORD waited = 0; waited < PATIENCE_MS; waited += POLL_MS) {
        if (condition())
            return true;
        Sleep(POLL_MS);
    }
    return condition();
}

INT_PTR Driver_Run(INT_PTR (*open)(HWND), HWND owner, const char* caption,
                   const std::function<void(HWND)>& drive)
{
    const DWORD dialogThread = GetCurrentThreadId();
    std::atomic<bool> opened(false);  // set once open has returned: nothing left to wait for
    std::thread driver([&] {
        HWND dialog = nullptr;
        const bool appeared = WaitFor([&] {
            dialog = FindWindowA("#32770", caption);
            return opened || (dialog != nullptr && IsWindowVisible(dialog) &&
                              GetWindowThreadProcessId(dialog, nullptr) == dialogThread);
        });
        if (!appeared || dialog == nullptr) {
            ADD_FAILURE() << "the dialog \"" << caption << "\" did not appear";
            return;
        }
        drive(dialog);
        if (!WaitFor([&] { return !IsWindow(dialog); })) {
            ADD_FAILURE() << "the dialog \"" << caption << "\" is still open";
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        }
    });
    const INT_PTR result = open(owner);
    opened = true;
    driver.join();
    return result;
}

void Driver_Type(HWND dialog, int control, const char* text)
{
    HWND field = GetDlgItem(dialog, control);
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_CHAR, VK_BACK, 1);  // the selection goes, even when nothing is typed
    for (const char* c = text; *c != '\0'; ++c)
        SendMessageA(field, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

void Driver_Click(HWND dialog, int control)
{
    SendMessageA(GetDlgItem(dialog, control), BM_CLICK, 0, 0);
}

HWND Driver_Focus(HWND dialog)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    return info.hwndFocus;
}

// The keys and the focus they move belong to the active dialog, as a user's do. The dialog is
// active from its start, but Wine follows the X server's focus events, and another window
// activated meanwhile (or, on a loaded X server, a late event of the window before it) takes
// the activation from it: its thread then has no focus, and a key posted then is lost.
// Activated again, the dialog gives the focus back to the control that had it (the dialog
// manager keeps it), so what the driver sees is the dialog's own focus, not the X server's
// timing. True once the dialog is active with a focus.
static bool Activate(HWND dialog)
{
    if (GetForegroundWindow() != dialog)
        SetForegroundWindow(dialog);
    return GetForegroundWindow() == dialog && Driver_Focus(dialog) != nullptr;
}

void Driver_PressKey(HWND dialog, WORD virtualKey)
{
    WaitFor([&] { return Activate(dialog); });
    HWND focus = Driver_Focus(dialog);
    HWND target = focus != nullptr ? focus : dialog;
    const UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | static_cast<LPARAM>(scan << 16);
    const LPARAM up = down | static_cast<LPARAM>(0xC0000000u);  // previous state down, being released
    PostMessageA(target, WM_KEYDOWN, virtualKey, down);
    PostMessageA(target, WM_KEYUP, virtualKey, up);
}

void Driver_CloseBox(HWND dialog)
{
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// A wait that fails says where the activation and the focus were.
bool Driver_WaitForFocus(HWND dialog, int control)
{
    HWND wanted = GetDlgItem(dialog, control);
    if (WaitFor([&] { return Activate(dialog) && Driver_Focus(dialog) == wanted; }))
        return true;
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    ADD_FAILURE() << "no focus on control " << control << ": the foreground window is " << GetForegroundWindow()
                  << ", the dialog " << dialog << ", its thread's active window " << info.hwndActive
                  << " and focus " << info.hwndFocus << " (control " << GetDlgCtrlID(info.hwndFocus) << ")";
    return false;
}
