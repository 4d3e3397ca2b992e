// The threads of the test program's own process.
#ifndef TAILWISP_TESTS_WIN32_THREADS_H
#define TAILWISP_TESTS_WIN32_THREADS_H

#include <windows.h>

#include <vector>

// The ids of this process's threads, the caller's among them, as the system lists them now;
// false when it cannot list them (GetLastError says why).
bool TestThreads_List(std::vector<DWORD>* ids);

#endif
