// The Windows side of the fly-by's platform: the write check against real memory states.
#include <gtest/gtest.h>

#include <windows.h>

#include "flyby/platform.h"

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

TEST(Clock, IsTheMultimediaClock)
{
    const uint32_t before = timeGetTime();
    const uint32_t reading = Platform_Milliseconds();
    const uint32_t after = timeGetTime();
    EXPECT_LE(reading - before, after - before);
}

TEST(Random, DrawsFromZeroTo32767)
{
    int lowest = 32767, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int draw = Platform_Random();
        lowest = draw < lowest ? draw : lowest;
        highest = draw > highest ? draw : highest;
    }
    EXPECT_EQ(0, lowest);
    EXPECT_EQ(32767, highest);
}
