// The yardstick for the module's load and unload: a DLL that does nothing, built twice (with
// and without the MinGW run-time).
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
