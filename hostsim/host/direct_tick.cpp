// Posted messages delivered to the modules' hooks without the platform's queue.
#include "hostsim/host/direct_tick.h"

#include <vector>

#include "hostsim/host/import_patch.h"

namespace {
struct RecordedHook {
    HHOOK Handle;
    HOOKPROC Procedure;
};
}  // namespace

typedef HHOOK(WINAPI* SetHook)(int, HOOKPROC, HINSTANCE, DWORD);
typedef LRESULT(WINAPI* NextHook)(HHOOK, int, WPARAM, LPARAM);

static SetHook RealSetHook;    // user32's, while the export is redirected
static NextHook RealNextHook;  // user32's, as the modules imported it
static std::vector<RecordedHook> Hooks;  // in the order installed: the chain calls the last first
static bool Delivering;                  // a direct delivery is running its chain
static bool Unadopted;                   // a module loaded whose hand-on does not come here

static HHOOK WINAPI RecordHook(int id, HOOKPROC procedure, HINSTANCE instance, DWORD thread)
{
    const HHOOK handle = RealSetHook(id, procedure, instance, thread);
    if (handle != nullptr && id == WH_GETMESSAGE)
        Hooks.push_back({handle, procedure});
    return handle;
}

// The hook after `handle` in the chain, as a direct delivery runs it; the platform's otherwise.
static LRESULT WINAPI HandOn(HHOOK handle, int code, WPARAM wParam, LPARAM lParam)
{
    if (!Delivering)
        return RealNextHook(handle, code, wParam, lParam);
    for (size_t i = Hooks.size(); i-- > 1;)
        if (Hooks[i].Handle == handle)
            return Hooks[i - 1].Procedure(code, wParam, lParam);
    return 0;  // the end of the chain
}

bool DirectTick_BeginLoad(void)
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32 == nullptr)
        return false;
    RealSetHook = reinterpret_cast<SetHook>(reinterpret_cast<void*>(GetProcAddress(user32, "SetWindowsHookExA")));
    return RealSetHook != nullptr &&
           ImportPatch_RedirectExport(user32, "SetWindowsHookExA", reinterpret_cast<void*>(RecordHook)) != nullptr;
}

bool DirectTick_Adopt(HMODULE module)
{
    void* previous = ImportPatch_Redirect(module, "user32.dll", "CallNextHookEx", reinterpret_cast<void*>(HandOn));
    if (previous == nullptr) {
        Unadopted = true;
        return false;
    }
    RealNextHook = reinterpret_cast<NextHook>(previous);
    return true;
}

void DirectTick_EndLoad(void)
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32 != nullptr && RealSetHook != nullptr)
        ImportPatch_RedirectExport(user32, "SetWindowsHookExA", reinterpret_cast<void*>(RealSetHook));
}

bool DirectTick_Ready(void)
{
    return !Hooks.empty() && RealNextHook != nullptr && !Unadopted;
}

void DirectTick_Post(HWND window, UINT message)
{
    MSG queued = {};
    queued.hwnd = window;
    queued.message = message;
    queued.time = GetTickCount();
    Delivering = true;
    Hooks.back().Procedure(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&queued));
    Delivering = false;
    if (queued.hwnd != nullptr)
        DispatchMessageA(&queued);
}

void DirectTick_Forget(void)
{
    Hooks.clear();
    Unadopted = false;
}
