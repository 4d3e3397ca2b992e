// A test program ends with its main thread alone: Wine, ending a thread that is still running
// while it ends the process, now and then faults, failing a run whose every case passed.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>

static const int EXIT_THREADS_LEFT = 3;  // the program's exit status when it did not end alone

static int ThreadsOfThisProcess()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int threads = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ++threads;
    }
    CloseHandle(snapshot);
    return threads;
}

// Run by exit, once main has returned: what is running then is running while the process ends.
static void EndAlone()
{
    const int threads = ThreadsOfThisProcess();
    if (threads != 1) {
        std::fprintf(stderr, "%d threads running at exit; only the main thread should be\n", threads);
        std::fflush(stderr);
        std::_Exit(EXIT_THREADS_LEFT);
    }
}

// A trace and a reported result are what make GoogleTest start a thread that waits for the end
// of the thread that asserts.
TEST(TestProgram, EndsWithItsMainThreadAlone)
{
    SCOPED_TRACE("a trace");
    SUCCEED();
    ASSERT_EQ(0, std::atexit(EndAlone));
}
