// The yardstick for the module's share of the message loop: a DLL that installs the same two
// thread hooks at load and removes them at unload, and whose procedures only pass each
// message on. What Tailwisp.dll costs beyond it is its own work.
#include <windows.h>

static HHOOK CallWndProcHook;  // written at attach, read by its procedure and at detach
static HHOOK GetMessageHook;   // written at attach, read by its procedure and at detach

static LRESULT CALLBACK PassSent(int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(CallWndProcHook, code, wParam, lParam);
}

static LRESULT CALLBACK PassQueued(int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(GetMessageHook, code, wParam, lParam);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        HINSTANCE hookModule = GetModuleHandleA(nullptr);
        CallWndProcHook = SetWindowsHookExA(WH_CALLWNDPROC, PassSent, hookModule, GetCurrentThreadId());
        GetMessageHook = SetWindowsHookExA(WH_GETMESSAGE, PassQueued, hookModule, GetCurrentThreadId());
    } else if (reason == DLL_PROCESS_DETACH) {
        UnhookWindowsHookEx(CallWndProcHook);
        UnhookWindowsHookEx(GetMessageHook);
    }
    return TRUE;
}
