// What the fly-by takes from the machine it runs on. The DLL links the Windows side
// (module/platform_win32.cpp); the tests link a scripted stand-in.
#ifndef TAILWISP_FLYBY_PLATFORM_H
#define TAILWISP_FLYBY_PLATFORM_H

#include <cstddef>
#include <cstdint>

// The system's millisecond clock; wraps every 2^32 ms (49.7 days).
uint32_t Platform_Milliseconds(void);

// A pseudo-random draw from 0 to 32767 inclusive; never seeded by the module.
int Platform_Random(void);

// Whether `bytes` bytes from `address` lie in committed, writable memory of this process,
// so that a store there cannot fault.
bool Platform_CanWrite(const volatile void* address, size_t bytes);

#endif
