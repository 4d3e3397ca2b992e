// The Windows side of the fly-by's platform needs: the multimedia clock, the C library's
// generator and a check that a store cannot fault.
#include <windows.h>

#include <cstdlib>

#include "flyby/platform.h"

uint32_t Platform_Milliseconds(void)
{
    return timeGetTime();
}

int Platform_Random(void)
{
    return std::rand();  // msvcrt: 0..32767
}

static bool IsWritableProtection(DWORD protect)
{
    if (protect & (PAGE_GUARD | PAGE_NOACCESS))
        return false;
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (protect & writable) != 0;
}

// Walks the regions that the span touches; every one must be committed and writable.
bool Platform_CanWrite(const volatile void* address, size_t bytes)
{
    uintptr_t at = reinterpret_cast<uintptr_t>(address);
    const uintptr_t end = at + bytes;
    if (address == nullptr || end < at)
        return false;
    while (at < end) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) != sizeof region)
            return false;
        if (region.State != MEM_COMMIT || !IsWritableProtection(region.Protect))
            return false;
        at = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}
