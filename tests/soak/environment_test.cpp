// Faults of the module's environment, through the real Tailwisp.dll in the stand-in host:
// viewpoint fields that cannot be written, no panel services yet, and a registry that
// refuses or holds the wrong kind of value. The host must go on in every case. (No host
// window at all is among the integration tests.)
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "tests/integration/testhost.h"
#include "tests/settings/settings_key.h"
#include "tests/soak/ordinary_aircraft.h"

static const uintptr_t PAGE_BYTES = 4096;
static void* const VIEWPOINT_PAGE = reinterpret_cast<void*>(HOSTSIDE_VIEWPOINT_ADDRESS & ~(PAGE_BYTES - 1));

static void Tick(HWND window)
{
    TestHostScript.Clock += 100;
    SendMessageA(window, HOSTSIDE_TICK_MESSAGE, 0, 0);
}

class Environment : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HostSideWin32_CommitViewpoint());
        TestHost_ResetScript();
        SettingsKey_Delete();
        OrdinaryAircraft_Serve();
    }
    void TearDown() override
    {
        if (Module != nullptr)
            FreeLibrary(Module);
        if (Main != nullptr)
            HostWindows_Destroy(Main);
        SettingsKey_Delete();
    }
    // Loads the module, ticks once, unloads it: the lookups of that tick (6 when the
    // fly-by was on).
    int LookupsOfOneTickAfterLoad(void)
    {
        Main = HostWindows_CreateMain();
        Module = TestHost_Start();
        EXPECT_NE(nullptr, Module);
        Tick(Main);
        FreeLibrary(Module);
        Module = nullptr;
        return TestHost_Lookups();
    }
    HWND Main = nullptr;
    HMODULE Module = nullptr;
};

// ---- The viewpoint fields ---------------------------------------------------------------------

TEST_F(Environment, ViewpointFieldsThatCannotBeWrittenAreLeftAlone)
{
    Main = HostWindows_CreateMain();
    // The settings each run loads with: the defaults (a pass every 10 s, the first on the first
    // tick), and travelling with a pass a second, which writes on every tick and starts passes
    // among the ticks below.
    const struct { const char* Name; const char* Travelling; const char* Duration; } runs[] = {
        {"defaults", "0", "10"},
        {"travelling, a pass a second", "1", "1"},
    };
    // Protection of the page, and whether the fields may be read back afterwards as they are.
    const struct { DWORD Protection; const char* Name; } cases[] = {
        {PAGE_READONLY, "read-only"},
        {PAGE_NOACCESS, "no access"},
        {PAGE_READWRITE | PAGE_GUARD, "guard page"},
        {PAGE_EXECUTE_READ, "execute and read"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.Name);
        SettingsKey_Delete();
        SettingsKey_WriteText("FlyByTravelling", run.Travelling);
        SettingsKey_WriteText("FlyByDuration", run.Duration);
        Module = TestHost_Start();
        ASSERT_NE(nullptr, Module);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            HostSideWin32_FillViewpoint();
            DWORD previous;
            ASSERT_TRUE(VirtualProtect(VIEWPOINT_PAGE, PAGE_BYTES, c.Protection, &previous));
            const int lookups = TestHost_Lookups();
            for (int i = 0; i < 20; ++i)
                Tick(Main);
            ASSERT_TRUE(VirtualProtect(VIEWPOINT_PAGE, PAGE_BYTES, PAGE_READWRITE, &previous));
            EXPECT_EQ(lookups + 20 * 6, TestHost_Lookups()) << "the ticks went on";
            EXPECT_TRUE(HostSideWin32_PageUntouched(false));
        }
        // Writable again: the next pass (at most one pass of 10 s on) is written.
        for (int i = 0; i < 11; ++i) {
            TestHostScript.Clock += 1000;
            SendMessageA(Main, HOSTSIDE_TICK_MESSAGE, 0, 0);
        }
        EXPECT_FALSE(HostSideWin32_PageUntouched(false));
        EXPECT_TRUE(HostSideWin32_PageUntouched(true));
        FreeLibrary(Module);
        Module = nullptr;
    }
}

// ---- Panel services ---------------------------------------------------------------------------

TEST_F(Environment, TicksBeforeThePanelServicesArriveDoNothing)
{
    Main = HostWindows_CreateMain();
    Module = TestHost_Load();
    ASSERT_NE(nullptr, Module);
    ASSERT_TRUE(TestHost_RedirectClockAndRandom(Module));

    // No table at all, then a table whose LookupVariable slot is still empty.
    for (bool withTable : {false, true}) {
        SCOPED_TRACE(withTable ? "no LookupVariable" : "no table");
        if (withTable) {
            ASSERT_TRUE(TestHost_Link(Module));
            HostSide_ClearLookupSlot(TestHost_PanelServices());
        } else {
            ASSERT_TRUE(HostSideWin32_Link(Module, nullptr));
        }
        for (int i = 0; i < 10; ++i)
            Tick(Main);
        EXPECT_EQ(0, TestHost_Lookups());
        EXPECT_TRUE(HostSideWin32_PageUntouched(false));
    }

    ASSERT_TRUE(TestHost_Link(Module));
    Tick(Main);
    EXPECT_EQ(6, TestHost_Lookups());
    EXPECT_FALSE(HostSideWin32_PageUntouched(false)) << "the countdown ran out long ago: the first pass starts at once";
}

// ---- The caller's floating-point mode ----------------------------------------------------------

// What the host's code saw of the x87 precision: the clock (the module's timeGetTime import)
// and LookupVariable, called from inside the tick.
static std::vector<unsigned> PrecisionSeenByHostCode;

static DWORD WINAPI RecordingClock(void)
{
    PrecisionSeenByHostCode.push_back(_controlfp(0, 0) & _MCW_PC);
    return TestHostScript.Clock;
}

static double Served(uint32_t token)
{
    return TestHostScript.Values[token & 0xFF];
}

static void HOSTSIDE_CALL RecordingLookup(void* record)
{
    PrecisionSeenByHostCode.push_back(_controlfp(0, 0) & _MCW_PC);
    HostSide_AnswerLookup(record, Served);
}

TEST_F(Environment, HostCodeRunsUnderTheCallersPrecision)
{
    Main = HostWindows_CreateMain();
    Module = TestHost_Start();
    ASSERT_NE(nullptr, Module);
    ASSERT_NE(nullptr, ImportPatch_Redirect(Module, "winmm.dll", "timeGetTime", reinterpret_cast<void*>(RecordingClock)));
    HostSide_SetLookupSlot(TestHost_PanelServices(), RecordingLookup);

    const unsigned callers = _controlfp(0, 0);
    _controlfp(_PC_24, _MCW_PC);  // as a Direct3D host leaves it
    Tick(Main);
    const unsigned after = _controlfp(0, 0);
    _controlfp(callers, _MCW_PC);
    EXPECT_EQ(std::vector<unsigned>(7, _PC_24), PrecisionSeenByHostCode) << "the clock, then six lookups";
    EXPECT_EQ(static_cast<unsigned>(_PC_24), after & _MCW_PC);
    EXPECT_FALSE(HostSideWin32_PageUntouched(false)) << "the first pass was placed";
}

// ---- The registry -----------------------------------------------------------------------------

// A value too long for the module's 256-byte buffer keeps its default; a value of another type
// is read as text all the same. What the module holds shows in what it saves at unload.
TEST_F(Environment, TooLongValuesKeepTheirDefaultsAndOtherTypesAreReadAsText)
{
    SettingsKey_Write("FlyByDuration", REG_SZ, std::string(299, '7') + '\0');  // 300 bytes
    SettingsKey_Write("FlyByActive", REG_DWORD, std::string("\x01\0\0\0", 4));     // the text "\x01"
    SettingsKey_Write("FlyByMinDistance", REG_DWORD, std::string("7\0\0\0", 4));    // the text "7"
    SettingsKey_Write("FlyByRelAltitude", REG_BINARY, "-300");                    // no terminator

    EXPECT_EQ(0, LookupsOfOneTickAfterLoad()) << "FlyByActive read as 0: the fly-by is off";

    const char* const saved[6] = {"0", "10", "-300", "7", "0", "0"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(saved[i], SettingsKey_Saved(HOSTSIDE_SETTING_NAMES[i])) << HOSTSIDE_SETTING_NAMES[i];
}

// A key that the user may read but not write: the module asks for full access, so every read
// fails (the defaults hold) and so does every write (the key keeps what it had).
TEST_F(Environment, ARegistryKeyThatCannotBeOpenedLeavesTheDefaultsAndTheKey)
{
    SettingsKey_WriteText("FlyByActive", "0");
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY_PATH, 0, KEY_ALL_ACCESS, &key));
    // Everyone may read the key and change its access list back; nobody may write it.
    EXPLICIT_ACCESS_A readOnly = {};
    BuildExplicitAccessWithNameA(&readOnly, const_cast<char*>("EVERYONE"), KEY_READ | WRITE_DAC | DELETE, SET_ACCESS,
                                 NO_INHERITANCE);
    PACL acl = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, SetEntriesInAclA(1, &readOnly, nullptr, &acl));
    ASSERT_EQ(ERROR_SUCCESS, SetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                             nullptr, nullptr, acl, nullptr));
    RegCloseKey(key);
    HKEY probe;
    const LONG full = RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY_PATH, 0, KEY_ALL_ACCESS, &probe);
    if (full == ERROR_SUCCESS)
        RegCloseKey(probe);

    if (full != ERROR_SUCCESS) {
        EXPECT_EQ(6, LookupsOfOneTickAfterLoad()) << "FlyByActive 0 could not be read: the default 1 holds";
        EXPECT_EQ("0", SettingsKey_Saved("FlyByActive")) << "the save could not write";
        EXPECT_EQ("<absent>", SettingsKey_Saved("FlyByDuration"));
    }

    // Open to everyone again, so that the key can go.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY_PATH, 0, WRITE_DAC, &key));
    EXPLICIT_ACCESS_A all = readOnly;
    all.grfAccessPermissions = KEY_ALL_ACCESS;
    PACL open = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, SetEntriesInAclA(1, &all, nullptr, &open));
    SetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, open, nullptr);
    RegCloseKey(key);
    LocalFree(acl);
    LocalFree(open);
    if (full == ERROR_SUCCESS)
        GTEST_SKIP() << "this registry grants full access whatever the key's access list says";
}
