// The settings' load and save and the two registry routines, against Wine's real registry
// under the real key of the build's private prefix. Each case starts and ends without the key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "flyby/state.h"
#include "hostsim/host/import_patch.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "tests/fixture/fixture.h"
#include "tests/settings/settings_key.h"
#include "tests/win32/import_redirect.h"

static const int32_t MIN32 = INT32_MIN;
static const int32_t MAX32 = INT32_MAX;

// The registry names with the settings they hold, spelled out independently of the module.
static const struct {
    const char* Name;
    int32_t FlyBySettings::*Setting;
} VALUES[] = {
    {"FlyByActive", &FlyBySettings::FlyByActive},
    {"FlyByDuration", &FlyBySettings::FlyByDuration},
    {"FlyByRelAltitude", &FlyBySettings::FlyByRelAltitude},
    {"FlyByMinDistance", &FlyBySettings::FlyByMinDistance},
    {"FlyByCameraPlacement", &FlyBySettings::FlyByCameraPlacement},
    {"FlyByTravelling", &FlyBySettings::FlyByTravelling},
};

// Settings no load would produce, so a load that skips a value shows.
static const FlyBySettings SCRAMBLED = {77, 77, 77, 77, 77, 77};

static void ExpectSettings(const FlyBySettings& expected)
{
    for (const auto& value : VALUES) {
        EXPECT_EQ(expected.*value.Setting, Settings.*value.Setting) << value.Name;
    }
}

class SettingsRegistry : public testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Reset();
        SettingsKey_Delete();
    }
    void TearDown() override { SettingsKey_Delete(); }
};

// ---- Load and save -----------------------------------------------------------------------

TEST_F(SettingsRegistry, FirstRunLoadsDefaultsAndTheSaveCreatesTheKey)
{
    Settings = SCRAMBLED;
    Settings_Load();
    ExpectSettings(FLYBY_DEFAULT_SETTINGS);
    EXPECT_FALSE(SettingsKey_Exists()) << "a load never creates the key";

    Settings_Save();
    const char* texts[] = {"1", "10", "0", "50", "0", "0"};
    for (size_t i = 0; i < sizeof VALUES / sizeof VALUES[0]; ++i) {
        const StoredValue stored = SettingsKey_Read(VALUES[i].Name);
        EXPECT_TRUE(stored.Present) << VALUES[i].Name;
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), stored.Type) << VALUES[i].Name;
        EXPECT_EQ(std::string(texts[i], std::strlen(texts[i]) + 1), stored.Bytes) << VALUES[i].Name;
    }
}

TEST_F(SettingsRegistry, EveryValueReachesItsOwnSetting)
{
    for (size_t i = 0; i < sizeof VALUES / sizeof VALUES[0]; ++i)
        SettingsKey_WriteText(VALUES[i].Name, std::to_string(11 + i));
    Settings_Load();
    ExpectSettings({11, 12, 13, 14, 15, 16});
}

TEST_F(SettingsRegistry, ExtremesSurviveASaveAndALoad)
{
    const FlyBySettings sets[] = {
        {MIN32, MAX32, MIN32, MAX32, -1, 0},
        {MAX32, MIN32, MAX32, MIN32, 7, -5},
        {0, 0, -300, 0, 2, 1},
    };
    for (const FlyBySettings& saved : sets) {
        SCOPED_TRACE(testing::Message() << "FlyByActive " << saved.FlyByActive << ", FlyByDuration "
                                        << saved.FlyByDuration);
        Settings = saved;
        Settings_Save();
        for (const auto& value : VALUES) {
            const std::string text = std::to_string(saved.*value.Setting);
            EXPECT_EQ(text.size() + 1, SettingsKey_Read(value.Name).Bytes.size()) << value.Name << " " << text;
        }
        Settings = SCRAMBLED;
        Settings_Load();
        ExpectSettings(saved);
    }
}

TEST_F(SettingsRegistry, TextsConvertByTheAtolRule)
{
    // Text stored in FlyByRelAltitude, setting it loads as.
    const struct { std::string Text; int32_t Expected; } cases[] = {
        {"-300", -300},
        {"+25", 25},
        {"0012", 12},
        {"4294967306", 10},
        {"2147483648", MIN32},
        {"99999999999999999999999999999", -1610612737},  // 10^29 - 1 modulo 2^32
        {"- 5", 0},
        {"abc", 0},  // not a number: 0, not the default
        {"12abc", 12},
        {" 7", 7},
        {"", 0},
        {std::string(252, '0') + "123", 123},  // 255 characters, 256 bytes with the terminator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.Text + "\"");
        SettingsKey_WriteText("FlyByRelAltitude", c.Text);
        Settings = SCRAMBLED;
        Settings_Load();
        FlyBySettings expected = FLYBY_DEFAULT_SETTINGS;
        expected.FlyByRelAltitude = c.Expected;
        ExpectSettings(expected);
    }
}

TEST_F(SettingsRegistry, DataOfAnyTypeAreReadAsText)
{
    // Type, bytes stored in FlyByDuration, setting it loads as.
    const struct { DWORD Type; std::string Bytes; int32_t Expected; } cases[] = {
        {REG_DWORD, std::string("\x01\0\0\0", 4), 0},  // a one-character text, "\x01"
        {REG_DWORD, std::string("\x37\0\0\0", 4), 7},  // "7"
        {REG_BINARY, "42", 42},                        // no terminator at all
        {REG_BINARY, std::string("12\0" "34", 5), 12},
        {REG_BINARY, std::string(256, '1'), -954437177},  // 256 ones, no terminator: a full buffer
        {REG_SZ, std::string(253, '0') + "123" + '\0', 10},   // 257 bytes: too long, the default stays
        {REG_BINARY, std::string(253, '0') + "1234", 10},     // likewise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.Type << ", " << c.Bytes.size() << " bytes");
        SettingsKey_Write("FlyByDuration", c.Type, c.Bytes);
        Settings = SCRAMBLED;
        Settings_Load();
        EXPECT_EQ(c.Expected, Settings.FlyByDuration);
    }
}

// ---- The registry routines ---------------------------------------------------------------

static RegistryRequest Request(const char* keyPath, const char* valueName, const char* valueText)
{
    RegistryRequest request;
    std::memset(&request, '#', sizeof request);  // unused bytes recognisable, never zero
    request.RootKey = HKEY_LOCAL_MACHINE;
    std::strcpy(request.KeyPath, keyPath);
    std::strcpy(request.ValueName, valueName);
    std::strcpy(request.ValueText, valueText);
    return request;
}

TEST_F(SettingsRegistry, AFailedReadLeavesTheTextAlone)
{
    RegistryRequest request = Request(SETTINGS_KEY_PATH, "FlyByDuration", "before");
    EXPECT_EQ(0, Registry_ReadString(&request)) << "no key";
    EXPECT_STREQ("before", request.ValueText);

    SettingsKey_WriteText("FlyByActive", "1");
    EXPECT_EQ(0, Registry_ReadString(&request)) << "no value";
    EXPECT_STREQ("before", request.ValueText);

    SettingsKey_Write("FlyByDuration", REG_SZ, std::string(300, '9'));
    EXPECT_EQ(0, Registry_ReadString(&request)) << "300 bytes";
    EXPECT_STREQ("before", request.ValueText);
}

TEST_F(SettingsRegistry, AFullBufferWithoutTerminatorIsReadWhole)
{
    SettingsKey_Write("FlyByDuration", REG_BINARY, std::string(256, 'x'));
    RegistryRequest request = Request(SETTINGS_KEY_PATH, "FlyByDuration", "");
    ASSERT_EQ(1, Registry_ReadString(&request));
    EXPECT_EQ(std::string(256, 'x'), request.ValueText);
    EXPECT_EQ('#', request.ValueText[257]) << "written past the terminator";
}

TEST_F(SettingsRegistry, WriteCreatesMissingKeysAndLeavesTheRequestAlone)
{
    const std::string deeper = std::string(SETTINGS_KEY_PATH) + "\\Deeper\\Deepest";
    const RegistryRequest request = Request(deeper.c_str(), "Probe", "-2147483648");
    RegistryRequest copy;
    std::memcpy(&copy, &request, sizeof copy);

    EXPECT_EQ(1, Registry_WriteString(&request)) << "creates the keys";
    const RegistryRequest again = Request(deeper.c_str(), "Probe", "25");
    EXPECT_EQ(1, Registry_WriteString(&again)) << "opens the existing key";
    EXPECT_EQ(0, std::memcmp(&copy, &request, sizeof copy));

    RegistryRequest read = Request(deeper.c_str(), "Probe", "");
    ASSERT_EQ(1, Registry_ReadString(&read));
    EXPECT_STREQ("25", read.ValueText);
}

TEST_F(SettingsRegistry, AnInvalidRootKeyFailsBothWays)
{
    RegistryRequest request = Request(SETTINGS_KEY_PATH, "FlyByDuration", "10");
    request.RootKey = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234));
    EXPECT_EQ(0, Registry_WriteString(&request));
    EXPECT_EQ(0, Registry_ReadString(&request));
    EXPECT_STREQ("10", request.ValueText);
    EXPECT_FALSE(SettingsKey_Exists());
}

// What the write asks of RegSetValueExA and what it makes of the answer, with the function
// redirected: under Wine a REG_SZ stored without its terminator reads back with one, so the
// stored value cannot show the length given, and a key opened with full access gives no way
// to have the write itself refused.
static struct {
    int Calls;
    std::string Name;
    DWORD Type;
    DWORD Bytes;
    std::string Data;
} Asked;
static LONG Answer;

static LONG WINAPI ScriptedSetValue(HKEY, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD bytes)
{
    Asked.Calls += 1;
    Asked.Name = name;
    Asked.Type = type;
    Asked.Bytes = bytes;
    Asked.Data.assign(reinterpret_cast<const char*>(data), bytes);
    return Answer;
}

TEST_F(SettingsRegistry, WriteStoresTheTextWithItsTerminatorAndReportsTheAnswer)
{
    const ImportRedirect<decltype(&RegSetValueExA)> set("advapi32.dll", "RegSetValueExA", ScriptedSetValue);
    ASSERT_NE(nullptr, set.Real());
    const struct {
        const char* Name;
        const char* Text;
        LONG Answer;
        int Result;  // expected
    } cases[] = {
        {"a setting", "25", ERROR_SUCCESS, 1},
        {"the empty text", "", ERROR_SUCCESS, 1},
        {"the longest setting", "-2147483648", ERROR_SUCCESS, 1},
        {"refused: access denied", "25", ERROR_ACCESS_DENIED, 0},
        {"refused: no room", "-2147483648", ERROR_OUTOFMEMORY, 0},
        {"refused: a bad parameter", "7", ERROR_INVALID_PARAMETER, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const RegistryRequest request = Request(SETTINGS_KEY_PATH, "Probe", c.Text);
        Asked = {};
        Answer = c.Answer;
        EXPECT_EQ(c.Result, Registry_WriteString(&request));
        ASSERT_EQ(1, Asked.Calls);
        EXPECT_EQ("Probe", Asked.Name);
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), Asked.Type);
        EXPECT_EQ(std::strlen(c.Text) + 1, Asked.Bytes) << "the text's length and its terminator";
        EXPECT_EQ(std::string(c.Text, std::strlen(c.Text) + 1), Asked.Data);
    }
}

// ---- What the routines leave behind ------------------------------------------------------

TEST_F(SettingsRegistry, TheSavedKeyLasts)
{
    Settings_Save();
    // Only a key that lasts across restarts takes a lasting subkey; a volatile one refuses.
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY_PATH, 0, KEY_ALL_ACCESS, &key));
    HKEY subkey;
    DWORD disposition;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExA(key, "Lasting", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                             nullptr, &subkey, &disposition));
    RegCloseKey(subkey);
    RegDeleteKeyA(key, "Lasting");
    RegCloseKey(key);
}

TEST_F(SettingsRegistry, AShortUnterminatedValueTakesNoBytesOfAnEarlierRead)
{
    SettingsKey_WriteText("FlyByDuration", "987654321");
    SettingsKey_Write("FlyByRelAltitude", REG_BINARY, "12");
    RegistryRequest longer = Request(SETTINGS_KEY_PATH, "FlyByDuration", "");
    RegistryRequest shorter = Request(SETTINGS_KEY_PATH, "FlyByRelAltitude", "");
    ASSERT_EQ(1, Registry_ReadString(&longer));
    ASSERT_EQ(1, Registry_ReadString(&shorter));
    EXPECT_STREQ("12", shorter.ValueText);
}

// Every key the routines open or create they close again, on every path: a handle left open
// would be lost inside the host for each value of each run.
static int OpenKeys;
static bool Counting;
static decltype(&RegOpenKeyExA) RealOpen;
static decltype(&RegCreateKeyExA) RealCreate;
static decltype(&RegCloseKey) RealClose;

static LONG WINAPI CountingOpen(HKEY root, LPCSTR path, DWORD options, REGSAM access, PHKEY key)
{
    const LONG status = RealOpen(root, path, options, access, key);
    OpenKeys += Counting && status == ERROR_SUCCESS;
    return status;
}

static LONG WINAPI CountingCreate(HKEY root, LPCSTR path, DWORD reserved, LPSTR keyClass, DWORD options,
                                  REGSAM access, const LPSECURITY_ATTRIBUTES security, PHKEY key, LPDWORD disposition)
{
    const LONG status = RealCreate(root, path, reserved, keyClass, options, access, security, key, disposition);
    OpenKeys += Counting && status == ERROR_SUCCESS;
    return status;
}

static LONG WINAPI CountingClose(HKEY key)
{
    OpenKeys -= Counting;
    return RealClose(key);
}

TEST_F(SettingsRegistry, EveryKeyOpenedIsClosed)
{
    const HMODULE program = GetModuleHandleA(nullptr);
    RealOpen = reinterpret_cast<decltype(RealOpen)>(
        ImportPatch_Redirect(program, "advapi32.dll", "RegOpenKeyExA", reinterpret_cast<void*>(CountingOpen)));
    RealCreate = reinterpret_cast<decltype(RealCreate)>(
        ImportPatch_Redirect(program, "advapi32.dll", "RegCreateKeyExA", reinterpret_cast<void*>(CountingCreate)));
    RealClose = reinterpret_cast<decltype(RealClose)>(
        ImportPatch_Redirect(program, "advapi32.dll", "RegCloseKey", reinterpret_cast<void*>(CountingClose)));
    ASSERT_NE(nullptr, RealOpen);
    ASSERT_NE(nullptr, RealCreate);
    ASSERT_NE(nullptr, RealClose);

    const std::string deeper = std::string(SETTINGS_KEY_PATH) + "\\Deeper";
    const RegistryRequest created = Request(deeper.c_str(), "Probe", "5");
    const struct {
        const char* Name;
        bool Write;
        RegistryRequest Request;
        std::string Stored;  // FlyByDuration's text before the call; empty: as it was
    } calls[] = {
        {"a read without the key", false, Request(SETTINGS_KEY_PATH, "FlyByDuration", ""), ""},
        {"a write that creates the key", true, created, ""},
        {"a write to the existing key", true, created, ""},
        {"a read of a missing value", false, Request(SETTINGS_KEY_PATH, "Missing", ""), ""},
        {"a read of a value", false, Request(SETTINGS_KEY_PATH, "FlyByDuration", ""), "10"},
        {"a read of a value too long", false, Request(SETTINGS_KEY_PATH, "FlyByDuration", ""), std::string(300, '9')},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.Name);
        if (!call.Stored.empty())
            SettingsKey_WriteText("FlyByDuration", call.Stored);
        RegistryRequest request = call.Request;
        OpenKeys = 0;
        Counting = true;
        if (call.Write)
            Registry_WriteString(&request);
        else
            Registry_ReadString(&request);
        Counting = false;
        EXPECT_EQ(0, OpenKeys);
    }

    ImportPatch_Redirect(program, "advapi32.dll", "RegOpenKeyExA", reinterpret_cast<void*>(RealOpen));
    ImportPatch_Redirect(program, "advapi32.dll", "RegCreateKeyExA", reinterpret_cast<void*>(RealCreate));
    ImportPatch_Redirect(program, "advapi32.dll", "RegCloseKey", reinterpret_cast<void*>(RealClose));
}
