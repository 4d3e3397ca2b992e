// The real module in the stand-in host: start-up, ticks, the menu, the commands, shut-down.
#include <gtest/gtest.h>

#include <windows.h>

#include "hooks/hooks.h"
#include "tests/integration/testhost.h"

class Host : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestHost_CommitViewpoint());
        TestHost_ResetScript();
        TestHost_ClearSettings();
        Main = TestHost_CreateMainWindow();
        ASSERT_NE(nullptr, Main);
        Module = TestHost_Start();
        ASSERT_NE(nullptr, Module) << TestHost_ModulePath();
    }
    void TearDown() override
    {
        if (Module != nullptr)
            FreeLibrary(Module);
        TestHost_DestroyWindow(Main);
    }
    HWND Main = nullptr;
    HMODULE Module = nullptr;
};

TEST_F(Host, LoadsAndTicks)
{
    TestHostClock = 100;
    PostMessageA(Main, TICK_MESSAGE, 0, 0);
    TestHost_Pump();
    EXPECT_EQ(6, TestHostLookups);
    EXPECT_FALSE(TestHost_ViewpointUntouched());
    EXPECT_TRUE(TestHost_OnlyFieldsWritten());
}
