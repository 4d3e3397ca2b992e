// What the Wine benchmarks share.
#include "bench/bench_support.h"

#include <algorithm>
#include <utility>

#include "bench/spread.h"
#include "hostsim/host/import_patch.h"

static double Frequency(void)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
}

double Bench_Now(void)
{
    static const double frequency = Frequency();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

double Bench_Median(std::vector<double> values)
{
    return Spread_Of(std::move(values)).Median;
}

std::string Bench_WindowsPath(const char* unixPath)
{
    std::string path = std::string("Z:") + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// ---- One tick inside a module ------------------------------------------------------------------

uint32_t BenchClock;
static double TickStart;
static double TickSeconds;
static int TicksTimed;
static LRESULT(WINAPI* RealCallNextHookEx)(HHOOK, int, WPARAM, LPARAM);

static DWORD WINAPI ClockStub(void)
{
    TickStart = Bench_Now();
    return BenchClock;
}

static LRESULT WINAPI CallNextHookStub(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    if (TickStart != 0.0) {
        TickSeconds += Bench_Now() - TickStart;
        ++TicksTimed;
        TickStart = 0.0;
    }
    return RealCallNextHookEx(hook, code, wParam, lParam);
}

bool Bench_BracketTick(HMODULE module)
{
    if (ImportPatch_Redirect(module, "winmm.dll", "timeGetTime", reinterpret_cast<void*>(ClockStub)) == nullptr)
        return false;
    void* real = ImportPatch_Redirect(module, "user32.dll", "CallNextHookEx", reinterpret_cast<void*>(CallNextHookStub));
    if (real == nullptr)
        return false;
    RealCallNextHookEx = reinterpret_cast<LRESULT(WINAPI*)(HHOOK, int, WPARAM, LPARAM)>(real);
    return true;
}

void Bench_ResetTicks(void)
{
    TickSeconds = 0.0;
    TicksTimed = 0;
}

int Bench_TicksTimed(void)
{
    return TicksTimed;
}

double Bench_TickSeconds(void)
{
    return TickSeconds;
}

double Bench_TimerOverhead(void)
{
    std::vector<double> gaps;
    for (int i = 0; i < 10001; ++i) {
        const double a = Bench_Now();
        gaps.push_back(Bench_Now() - a);
    }
    return Bench_Median(gaps);
}
