// The test programs' main under Windows: the program ends with its main thread alone.
//
// GoogleTest, thread-safe on Windows, gives every thread that asserts a thread of its own that
// waits for that thread's end. Run on the main thread, the tests would leave that waiting thread
// running while the process exits, and Wine, ending a thread while it ends the process, now
// and then faults: exit status 139 (SIGSEGV) with every case passed, a few runs in a thousand on
// a loaded machine. So the tests run on a thread of their own; once it has ended, its waiting
// thread ends too, and the main thread waits for every other thread before it returns.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <vector>

#include "tests/win32/threads.h"

// How long the main thread waits for the others to end, in milliseconds: a waiting thread ends
// within milliseconds of the thread it waits for; a test's thread left running never does.
static const DWORD OTHERS_PATIENCE_MS = 10000;

struct TestRun {
    int Argc;
    char** Argv;
    unsigned short ControlWord;  // the main thread's x87 control word, as the C runtime set it
    int Result;
};

static DWORD WINAPI RunTests(void* parameter)
{
    TestRun* run = static_cast<TestRun*>(parameter);
    __asm__ volatile("fldcw %0" : : "m"(run->ControlWord));  // the tests' thread starts as main did
    testing::InitGoogleTest(&run->Argc, run->Argv);
    run->Result = RUN_ALL_TESTS();
    return 0;
}

// Waits, up to the patience, for each thread of this process but the caller; the number of
// those still running when it gives up, or -1 if the threads cannot be listed.
static int WaitForOtherThreads()
{
    std::vector<DWORD> threads;
    if (!TestThreads_List(&threads))
        return -1;
    const DWORD start = GetTickCount();
    int running = 0;
    for (DWORD id : threads) {
        HANDLE thread = id != GetCurrentThreadId() ? OpenThread(SYNCHRONIZE, FALSE, id) : nullptr;
        if (thread == nullptr)
            continue;  // the caller, or already gone
        const DWORD waited = GetTickCount() - start;
        const DWORD left = waited < OTHERS_PATIENCE_MS ? OTHERS_PATIENCE_MS - waited : 0;
        if (WaitForSingleObject(thread, left) != WAIT_OBJECT_0)
            ++running;
        CloseHandle(thread);
    }
    return running;
}

int main(int argc, char** argv)
{
    TestRun run = {argc, argv, 0, 1};
    __asm__ volatile("fnstcw %0" : "=m"(run.ControlWord));
    HANDLE tests = CreateThread(nullptr, 0, RunTests, &run, 0, nullptr);
    if (tests == nullptr) {
        std::fprintf(stderr, "test main: the tests' thread could not start (error %lu)\n", GetLastError());
        return 1;
    }
    WaitForSingleObject(tests, INFINITE);
    CloseHandle(tests);
    const int running = WaitForOtherThreads();
    if (running < 0)
        std::fprintf(stderr, "test main: the process's threads could not be listed (error %lu)\n", GetLastError());
    else if (running > 0)
        std::fprintf(stderr, "test main: %d other threads still running at exit\n", running);
    return run.Result;
}
