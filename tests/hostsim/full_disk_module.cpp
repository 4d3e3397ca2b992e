// A module of the host's kind that stands in for a disk filling up: once the host has loaded
// it, the C run-time's writes into files (the standard handles left alone) fail as the system
// fails them on a full disk, ERROR_DISK_FULL, after the first TAILWISP_TEST_DISK_BYTES bytes
// (an environment variable of the host's process; none: at once). It places no viewpoint.
#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "hostsim/host/import_patch.h"

// What the host links: pairs of (identifier, address), ended by an identifier of 0. None asked for.
extern "C" {
__declspec(dllexport) uint32_t ImportTable[2] = {0, 0};
}

typedef BOOL(WINAPI* WriteFileFunction)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
static WriteFileFunction RealWriteFile;
static uint64_t BytesLeft;  // before the disk is full

static bool StandardHandle(HANDLE handle)
{
    return handle == GetStdHandle(STD_OUTPUT_HANDLE) || handle == GetStdHandle(STD_ERROR_HANDLE) ||
           handle == GetStdHandle(STD_INPUT_HANDLE);
}

static BOOL WINAPI FillingWriteFile(HANDLE file, LPCVOID data, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (StandardHandle(file) || GetFileType(file) != FILE_TYPE_DISK || bytes <= BytesLeft) {
        if (!StandardHandle(file) && GetFileType(file) == FILE_TYPE_DISK)
            BytesLeft -= bytes;
        return RealWriteFile(file, data, bytes, written, overlapped);
    }
    if (written != nullptr)
        *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    timeGetTime();  // the host runs a module on its clock only when it imports one
    const char* bytes = std::getenv("TAILWISP_TEST_DISK_BYTES");
    BytesLeft = bytes != nullptr ? std::strtoull(bytes, nullptr, 10) : 0;
    HMODULE runtime = GetModuleHandleA("msvcrt.dll");
    void* before = nullptr;
    static const char* const DLLS[] = {"kernel32.dll", "kernelbase.dll", "api-ms-win-core-file-l1-1-0.dll"};
    for (const char* dll : DLLS)
        if (before == nullptr && runtime != nullptr)
            before = ImportPatch_Redirect(runtime, dll, "WriteFile", reinterpret_cast<void*>(FillingWriteFile));
    RealWriteFile = reinterpret_cast<WriteFileFunction>(before);
    return before != nullptr;
}
