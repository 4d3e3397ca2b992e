// A DLL that is no module of the simulator: it exports nothing. The preview must refuse it with a
// message when it lies beside it as Tailwisp.dll.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
