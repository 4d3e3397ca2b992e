// The preview's GetTickCount64 for Windows XP, which lacks it.
// The static thread library of the C++ run-time (winpthreads) calls GetTickCount64, which
// Windows has from Vista on: imported, it would keep the preview from starting on XP at all.
// The preview defines the import's pointer itself, so the linker takes this one and the
// program imports no GetTickCount64: it calls Windows' own where there is one, and on XP
// GetTickCount, whose milliseconds wrap after 49.7 days (a timed wait across the wrap ends
// early or late once).
#include <windows.h>

typedef ULONGLONG(WINAPI* TickCount64Function)(void);

static ULONGLONG WINAPI TickCount64(void)
{
    // Looked up once, on the first call; a second thread racing it looks up the same.
    static TickCount64Function system = reinterpret_cast<TickCount64Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
    return system != nullptr ? system() : GetTickCount();
}

// The import's pointer as the library's code names it (stdcall, no arguments).
extern "C" {
extern TickCount64Function TickCount64Import __asm__("__imp__GetTickCount64@0");
TickCount64Function TickCount64Import = TickCount64;
}
