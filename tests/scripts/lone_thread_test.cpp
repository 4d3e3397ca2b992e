// A test program ends with its main thread alone: Wine, ending a thread that is still running
// while it ends the process, now and then faults, failing a run whose every case passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/win32/threads.h"

static const int EXIT_THREADS_LEFT = 3;  // the program's exit status when it did not end alone

// Run by exit, once main has returned: what is running then is running while the process ends.
static void EndAlone()
{
    std::vector<DWORD> ids;
    const int threads = TestThreads_List(&ids) ? static_cast<int>(ids.size()) : -1;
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
