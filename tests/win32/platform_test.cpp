// The Windows side of the fly-by's platform: the write check against real memory states, the
// clock and the generator.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "flyby/platform.h"
#include "hostsim/host/import_patch.h"
#include "tests/win32/import_redirect.h"

class CanWrite : public testing::Test {
protected:
    void SetUp() override
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        Page = info.dwPageSize;
        // Three pages reserved; the caller commits what each test needs.
        Base = static_cast<char*>(VirtualAlloc(nullptr, 3 * Page, MEM_RESERVE, PAGE_NOACCESS));
        ASSERT_NE(nullptr, Base);
    }
    void TearDown() override { VirtualFree(Base, 0, MEM_RELEASE); }
    void Commit(int page, DWORD protect)
    {
        ASSERT_NE(nullptr, VirtualAlloc(Base + page * Page, Page, MEM_COMMIT, protect));
    }
    size_t Page = 0;
    char* Base = nullptr;
};

TEST_F(CanWrite, CommittedReadWriteMemory)
{
    Commit(0, PAGE_READWRITE);
    EXPECT_TRUE(Platform_CanWrite(Base, 4));
    EXPECT_TRUE(Platform_CanWrite(Base + Page - 2, 2));
    EXPECT_FALSE(Platform_CanWrite(Base + Page - 2, 4)) << "runs into reserved memory";
}

TEST_F(CanWrite, RefusesEveryOtherState)
{
    EXPECT_FALSE(Platform_CanWrite(Base, 4)) << "reserved only";
    Commit(0, PAGE_READONLY);
    EXPECT_FALSE(Platform_CanWrite(Base, 4)) << "read-only";
    Commit(1, PAGE_READWRITE | PAGE_GUARD);
    EXPECT_FALSE(Platform_CanWrite(Base + Page, 4)) << "guard page";
    Commit(2, PAGE_EXECUTE_READ);
    EXPECT_FALSE(Platform_CanWrite(Base + 2 * Page, 4)) << "execute-read";
    EXPECT_FALSE(Platform_CanWrite(nullptr, 4));
    EXPECT_FALSE(Platform_CanWrite(reinterpret_cast<void*>(0x20943D50), 4)) << "the simulator's fields, not mapped here";
}

TEST_F(CanWrite, SpansAcrossWritableRegions)
{
    Commit(0, PAGE_READWRITE);
    Commit(1, PAGE_EXECUTE_READWRITE);
    EXPECT_TRUE(Platform_CanWrite(Base + Page - 2, 4));
    Commit(2, PAGE_READONLY);
    EXPECT_FALSE(Platform_CanWrite(Base + 2 * Page - 2, 4));
}

// ---- The write check against scripted answers of VirtualQuery -----------------------------

// What real memory cannot show here: Windows leaves the protection of a reserved region
// undefined (it may read as writable), where Wine reports 0, and a span that runs past the
// top of the address space. VirtualQuery answers from a script of regions instead.
struct ScriptedRegion {
    uintptr_t Base;
    size_t Bytes;
    DWORD State;
    DWORD Protect;
};
static std::vector<ScriptedRegion> Regions;
static int Queries;

static SIZE_T WINAPI ScriptedVirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T length)
{
    ++Queries;
    if (length < sizeof *info)
        return 0;
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    for (const ScriptedRegion& region : Regions) {
        if (at < region.Base || at - region.Base >= region.Bytes)
            continue;
        *info = MEMORY_BASIC_INFORMATION();
        info->BaseAddress = reinterpret_cast<void*>(region.Base);
        info->AllocationBase = reinterpret_cast<void*>(region.Base);
        info->AllocationProtect = PAGE_READWRITE;
        info->RegionSize = region.Bytes;
        info->State = region.State;
        info->Protect = region.Protect;
        info->Type = region.State == MEM_FREE ? 0 : MEM_PRIVATE;
        return sizeof *info;
    }
    return 0;  // as for an address outside the process's range
}

static const uintptr_t SCRIPTED = 0x30000000;  // never touched: the check only asks
static const size_t PAGE = 0x1000;

TEST(CanWriteAsked, EveryRegionMustBeCommittedWhateverItsProtectionSays)
{
    const ImportRedirect<decltype(&VirtualQuery)> query("kernel32.dll", "VirtualQuery", ScriptedVirtualQuery);
    ASSERT_NE(nullptr, query.Real());
    const ScriptedRegion committed = {SCRIPTED, PAGE, MEM_COMMIT, PAGE_READWRITE};
    const ScriptedRegion reserved = {SCRIPTED, PAGE, MEM_RESERVE, PAGE_READWRITE};
    const ScriptedRegion reservedExecute = {SCRIPTED, PAGE, MEM_RESERVE, PAGE_EXECUTE_READWRITE};
    const ScriptedRegion released = {SCRIPTED, PAGE, MEM_FREE, PAGE_READWRITE};
    const ScriptedRegion committedNext = {SCRIPTED + PAGE, PAGE, MEM_COMMIT, PAGE_EXECUTE_READWRITE};
    const ScriptedRegion reservedNext = {SCRIPTED + PAGE, PAGE, MEM_RESERVE, PAGE_READWRITE};
    const ScriptedRegion freeNext = {SCRIPTED + PAGE, PAGE, MEM_FREE, PAGE_READWRITE};
    const struct {
        const char* Name;
        std::vector<ScriptedRegion> Regions;
        uintptr_t At;
        size_t Bytes;
        bool Writable;  // expected
        int Queries;    // expected
    } cases[] = {
        {"committed, read-write", {committed}, SCRIPTED + 0x10, 4, true, 1},
        {"reserved, read-write by its protection", {reserved}, SCRIPTED + 0x10, 4, false, 1},
        {"reserved, execute-read-write", {reservedExecute}, SCRIPTED + 0x10, 4, false, 1},
        {"free, read-write", {released}, SCRIPTED + 0x10, 4, false, 1},
        {"across two committed regions", {committed, committedNext}, SCRIPTED + PAGE - 2, 4, true, 2},
        {"into a reserved read-write region", {committed, reservedNext}, SCRIPTED + PAGE - 2, 4, false, 2},
        {"into a free read-write region", {committed, freeNext}, SCRIPTED + PAGE - 2, 4, false, 2},
        {"from a reserved read-write region", {reserved, committedNext}, SCRIPTED + PAGE - 2, 4, false, 1},
        {"the query fails", {}, SCRIPTED + 0x10, 4, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Regions = c.Regions;
        Queries = 0;
        EXPECT_EQ(c.Writable, Platform_CanWrite(reinterpret_cast<const volatile void*>(c.At), c.Bytes));
        EXPECT_EQ(c.Queries, Queries) << "VirtualQuery calls";
    }
    Regions.clear();
}

// A span whose end wraps past the top of the address space is refused before any question,
// though every address answers committed and writable here.
TEST(CanWriteAsked, ASpanPastTheTopOfTheAddressSpaceIsRefused)
{
    const ImportRedirect<decltype(&VirtualQuery)> query("kernel32.dll", "VirtualQuery", ScriptedVirtualQuery);
    ASSERT_NE(nullptr, query.Real());
    Regions = {{0, UINTPTR_MAX, MEM_COMMIT, PAGE_READWRITE}};
    const struct {
        const char* Name;
        uintptr_t At;
        size_t Bytes;
        bool Writable;
    } cases[] = {
        {"ending 3 bytes below the top", UINTPTR_MAX - 6, 4, true},
        {"the top 4 bytes: the end wraps to 0", UINTPTR_MAX - 3, 4, false},
        {"two bytes past the top", UINTPTR_MAX - 1, 4, false},
        {"as long as the address space", SCRIPTED, SIZE_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Queries = 0;
        EXPECT_EQ(c.Writable, Platform_CanWrite(reinterpret_cast<const volatile void*>(c.At), c.Bytes));
        EXPECT_EQ(c.Writable ? 1 : 0, Queries) << "VirtualQuery calls";
    }
    Regions.clear();
}

// The clock is the multimedia clock's reading, passed on unchanged: the module's import of
// timeGetTime, pointed at a scripted one, shows what the platform returns.
static uint32_t ScriptedMilliseconds;
static DWORD WINAPI ScriptedTimeGetTime(void)
{
    return ScriptedMilliseconds;
}

TEST(Clock, IsTheMultimediaClock)
{
    const HMODULE program = GetModuleHandleA(nullptr);
    void* const real = ImportPatch_Redirect(program, "winmm.dll", "timeGetTime", reinterpret_cast<void*>(ScriptedTimeGetTime));
    ASSERT_NE(nullptr, real);
    for (uint32_t reading : {0u, 1u, 123456789u, 0xFFFFFFFFu}) {
        ScriptedMilliseconds = reading;
        EXPECT_EQ(reading, Platform_Milliseconds());
    }
    ImportPatch_Redirect(program, "winmm.dll", "timeGetTime", real);
}

// The draws are the C library's rand, in its 0..32767 range: the same sequence from the same
// seed, seeded here so the run is the same every time.
TEST(Random, IsTheCLibrarysGenerator)
{
    std::vector<int> expected;
    std::srand(20021);
    for (int i = 0; i < 1000; ++i)
        expected.push_back(std::rand());
    std::srand(20021);
    for (int i = 0; i < 1000; ++i) {
        const int draw = Platform_Random();
        ASSERT_EQ(expected[static_cast<size_t>(i)], draw) << "draw " << i;
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, 32767);
    }
}
