// Crashes with an unhandled access violation: the test around it sees how a crash ends.
#include <cstdio>

int main()
{
    std::puts("crashing_program: writing through a null pointer");
    std::fflush(stdout);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
