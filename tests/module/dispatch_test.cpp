// The dispatcher and the two hook procedures: what ticks, what is consumed, what passes on.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "flyby/state.h"
#include "hooks/dispatch.h"
#include "hooks/hooks.h"
#include "hooks/menu.h"
#include "module/entry.h"
#include "tests/fixture/fixture.h"
#include "tests/integration/host_windows.h"
#include "tests/module/doubles.h"
#include "tests/win32/import_redirect.h"

static const uint32_t CLOCK = 500;           // ms; a tick stamps FlyBy.LastTickTime with it
static const size_t LOOKUPS_PER_TICK = 6;    // an active tick asks for six variables

enum Target { HOST, OTHER, NO_WINDOW };

// The host's main window and one more window of its thread; neither is of the host's class,
// so that no test program's start-up elsewhere on the desktop finds them.
class Windows : public testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Reset();
        Doubles = DoubleRecord();
        Main = HostWindows_CreateOther();
        Other = HostWindows_CreateOther();
        ASSERT_TRUE(Main != nullptr && Other != nullptr);
        HostWindow = Main;
    }
    void TearDown() override
    {
        HostWindow = nullptr;
        HostWindows_Destroy(Main);
        HostWindows_Destroy(Other);
    }
    HWND Window(Target target) const { return target == HOST ? Main : target == OTHER ? Other : nullptr; }
    static int DropdownItems(HWND window) { return GetMenuItemCount(GetSubMenu(GetMenu(window), 3)); }
    HWND Main = nullptr, Other = nullptr;
};

// ---- The dispatcher -------------------------------------------------------------------------

struct DispatchCase {
    const char* Name;
    Target Window;
    UINT Message;
    WPARAM WParam;
    int32_t ActiveBefore;
    // expected:
    int Consumed;
    int32_t ActiveAfter;
    int Ticks;        // 0 or 1
    int Configures;   // ConfigDialog_Open calls
    int Abouts;       // AboutDialog_Open calls
    int MenuAdded;    // items appended to the host's fourth drop-down
};

static const DispatchCase DISPATCH_CASES[] = {
    // name                                   window     message        wParam                      act  cons act tick cfg abt menu
    {"tick for the main window",              HOST,      HOSTSIDE_TICK_MESSAGE,  0,                          1,   0,   1,  1,   0,  0,  0},
    {"tick for another window",               OTHER,     HOSTSIDE_TICK_MESSAGE,  0,                          1,   0,   1,  1,   0,  0,  0},
    {"tick for no window",                    NO_WINDOW, HOSTSIDE_TICK_MESSAGE,  0,                          1,   0,   1,  1,   0,  0,  0},
    {"tick while the fly-by is off",          HOST,      HOSTSIDE_TICK_MESSAGE,  0,                          0,   0,   0,  1,   0,  0,  0},
    {"tick carrying the toggle's id",         HOST,      HOSTSIDE_TICK_MESSAGE,  IDM_ACTIVATE_FLYBY,         1,   0,   1,  1,   0,  0,  0},
    {"toggle turns the fly-by off",           HOST,      WM_COMMAND,    IDM_ACTIVATE_FLYBY,         1,   1,   0,  0,   0,  0,  0},
    {"toggle turns the fly-by on",            HOST,      WM_COMMAND,    IDM_ACTIVATE_FLYBY,         0,   1,   1,  0,   0,  0,  0},
    {"toggle turns any other on value off",   HOST,      WM_COMMAND,    IDM_ACTIVATE_FLYBY,         5,   1,   0,  0,   0,  0,  0},
    {"toggle turns the lowest value off",     HOST,      WM_COMMAND,    IDM_ACTIVATE_FLYBY,   INT32_MIN, 1,   0,  0,   0,  0,  0},
    {"toggle from an accelerator",            HOST,      WM_COMMAND,    MAKEWPARAM(IDM_ACTIVATE_FLYBY, 1), 1, 1, 0,  0,   0,  0,  0},
    {"configure",                             HOST,      WM_COMMAND,    IDM_CONFIGURE,              1,   1,   1,  0,   1,  0,  0},
    {"configure with a notification code",    HOST,      WM_COMMAND,    MAKEWPARAM(IDM_CONFIGURE, EN_CHANGE), 1, 1, 1, 0, 1, 0,  0},
    {"about",                                 HOST,      WM_COMMAND,    IDM_ABOUT,                  1,   1,   1,  0,   0,  1,  0},
    {"about from an accelerator",             HOST,      WM_COMMAND,    MAKEWPARAM(IDM_ABOUT, 1),   1,   1,   1,  0,   0,  1,  0},
    {"the host's own command",                HOST,      WM_COMMAND,    100,                        1,   0,   1,  0,   0,  0,  0},
    {"the id after the module's three",       HOST,      WM_COMMAND,    IDM_ABOUT + 1,              1,   0,   1,  0,   0,  0,  0},
    {"toggle for another window",             OTHER,     WM_COMMAND,    IDM_ACTIVATE_FLYBY,         1,   0,   1,  0,   0,  0,  0},
    {"toggle for no window",                  NO_WINDOW, WM_COMMAND,    IDM_ACTIVATE_FLYBY,         1,   0,   1,  0,   0,  0,  0},
    {"the toggle's id in another message",    HOST,      WM_SYSCOMMAND, IDM_ACTIVATE_FLYBY,         1,   0,   1,  0,   0,  0,  0},
    {"menu opening of the main window",       HOST,      WM_INITMENU,   0,                          1,   0,   1,  0,   0,  0,  2},
    {"menu opening of another window",        OTHER,     WM_INITMENU,   0,                          1,   0,   1,  0,   0,  0,  0},
};

TEST_F(Windows, DispatcherActsOnTicksMenusAndItsOwnCommandsOnly)
{
    for (const DispatchCase& c : DISPATCH_CASES) {
        SCOPED_TRACE(c.Name);
        Fixture_Reset();
        Doubles = DoubleRecord();
        Settings.FlyByActive = c.ActiveBefore;
        Script.Clock = CLOCK;
        const int hostItems = DropdownItems(Main), otherItems = DropdownItems(Other);

        EXPECT_EQ(c.Consumed, Host_DispatchMessage(Window(c.Window), c.Message, c.WParam, 0x1234));

        EXPECT_EQ(c.ActiveAfter, Settings.FlyByActive);
        EXPECT_EQ(c.Ticks == 1, FlyBy.LastTickTime == CLOCK);
        EXPECT_EQ(c.Ticks * (c.ActiveBefore != 0 ? LOOKUPS_PER_TICK : 0), Script.Lookups.size());
        EXPECT_EQ(c.Configures, Doubles.Configure.Count);
        EXPECT_EQ(c.Abouts, Doubles.About.Count);
        if (c.Configures + c.Abouts > 0) {
            EXPECT_EQ(Main, c.Configures ? Doubles.Configure.Owner : Doubles.About.Owner) << "owner";
        }
        EXPECT_EQ(hostItems + c.MenuAdded, DropdownItems(Main));
        EXPECT_EQ(otherItems, DropdownItems(Other));
        HostWindows_Destroy(Main);  // a fresh menu bar for the next case
        Main = HostWindow = HostWindows_CreateOther();
    }
}

TEST_F(Windows, WithoutAHostWindowOnlyTheTickMatches)
{
    HostWindow = nullptr;
    const int items = DropdownItems(Main);
    Script.Clock = CLOCK;
    EXPECT_EQ(0, Host_DispatchMessage(Main, WM_INITMENU, 0, 0));
    EXPECT_EQ(0, Host_DispatchMessage(Main, WM_COMMAND, IDM_ACTIVATE_FLYBY, 0));
    EXPECT_EQ(0, Host_DispatchMessage(nullptr, HOSTSIDE_TICK_MESSAGE, 0, 0));
    EXPECT_EQ(items, DropdownItems(Main));
    EXPECT_EQ(1, Settings.FlyByActive);
    EXPECT_EQ(CLOCK, FlyBy.LastTickTime);
}

// ---- The hook procedures --------------------------------------------------------------------

// A module procedure called by hand inside a real hook chain, so that its CallNextHookEx has
// somewhere to go: the system calls Outer, Outer calls the procedure with the case's code and
// record, and the procedure's pass-on lands in Next, which records it and answers NEXT_RESULT.
static const LRESULT NEXT_RESULT = 0x5A5A;

struct Chain {
    HOOKPROC Procedure;
    int Code;
    WPARAM WParam;
    LPARAM Record;
    bool Armed;
    LRESULT Result;
    int NextCalls;
    int NextCode;
    WPARAM NextWParam;
    LPARAM NextLParam;
};
static Chain TheChain;

static LRESULT CALLBACK Outer(int, WPARAM, LPARAM)
{
    if (TheChain.Armed) {
        TheChain.Armed = false;
        TheChain.Result = TheChain.Procedure(TheChain.Code, TheChain.WParam, TheChain.Record);
    }
    return 0;  // the chain ends here for the system's own call
}

static LRESULT CALLBACK Next(int code, WPARAM wParam, LPARAM lParam)
{
    ++TheChain.NextCalls;
    TheChain.NextCode = code;
    TheChain.NextWParam = wParam;
    TheChain.NextLParam = lParam;
    return NEXT_RESULT;
}

struct HookCase {
    const char* Name;
    bool GetMessage;  // Hook_GetMessage with a MSG, else Hook_CallWndProc with a CWPSTRUCT
    int Code;
    WPARAM HookWParam;  // PM_REMOVE or PM_NOREMOVE for Hook_GetMessage
    UINT Message;
    WPARAM MessageWParam;
    // expected:
    bool Consumed;
    int Ticks;
};

static const HookCase HOOK_CASES[] = {
    // name                                       getmsg code       hook wParam  message        wParam              consumed ticks
    {"sent toggle",                               false, HC_ACTION,  1,          WM_COMMAND,    IDM_ACTIVATE_FLYBY, true,    0},
    {"sent toggle with a negative code",          false, -1,         1,          WM_COMMAND,    IDM_ACTIVATE_FLYBY, false,   0},
    {"sent toggle with a code not HC_ACTION",     false, 3,          1,          WM_COMMAND,    IDM_ACTIVATE_FLYBY, false,   0},
    {"sent tick",                                 false, HC_ACTION,  1,          HOSTSIDE_TICK_MESSAGE,  0,                  false,   1},
    {"sent host command",                         false, HC_ACTION,  0,          WM_COMMAND,    100,                false,   0},
    {"sent ordinary message",                     false, HC_ACTION,  0,          WM_PAINT,      0,                  false,   0},
    {"removed toggle",                            true,  HC_ACTION,  PM_REMOVE,  WM_COMMAND,    IDM_ACTIVATE_FLYBY, true,    0},
    {"removed about",                             true,  HC_ACTION,  PM_REMOVE,  WM_COMMAND,    IDM_ABOUT,          true,    0},
    {"peeked-at toggle",                          true,  HC_ACTION,  PM_NOREMOVE, WM_COMMAND,   IDM_ACTIVATE_FLYBY, false,   0},
    {"peeked-at tick",                            true,  HC_ACTION,  PM_NOREMOVE, HOSTSIDE_TICK_MESSAGE, 0,                  false,   0},
    {"removed tick",                              true,  HC_ACTION,  PM_REMOVE,  HOSTSIDE_TICK_MESSAGE,  0,                  false,   1},
    {"removed toggle with a negative code",       true,  -1,         PM_REMOVE,  WM_COMMAND,    IDM_ACTIVATE_FLYBY, false,   0},
    {"removed toggle with a code not HC_ACTION",  true,  3,          PM_REMOVE,  WM_COMMAND,    IDM_ACTIVATE_FLYBY, false,   0},
};

// Runs the module's procedure once inside a chain of the given hook type, triggered by a
// message of this thread.
static void RunInChain(HWND window, bool getMessage)
{
    const int type = getMessage ? WH_GETMESSAGE : WH_CALLWNDPROC;
    HHOOK next = SetWindowsHookExA(type, Next, nullptr, GetCurrentThreadId());
    HHOOK outer = SetWindowsHookExA(type, Outer, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(next != nullptr && outer != nullptr);
    (getMessage ? GetMessageHook : CallWndProcHook) = next;
    TheChain.Armed = true;
    if (getMessage) {
        PostMessageA(window, WM_NULL, 0, 0);
        MSG message;
        while (TheChain.Armed && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    } else {
        SendMessageA(window, WM_NULL, 0, 0);
    }
    UnhookWindowsHookEx(outer);
    UnhookWindowsHookEx(next);
    EXPECT_FALSE(TheChain.Armed) << "the chain never ran";
}

TEST_F(Windows, HooksConsumeTheCommandsAndPassEverythingElseOnUntouched)
{
    for (const HookCase& c : HOOK_CASES) {
        SCOPED_TRACE(c.Name);
        Fixture_Reset();
        Script.Clock = CLOCK;
        const LPARAM lParam = 0x1234;
        CWPSTRUCT sent = {lParam, c.MessageWParam, c.Message, Main};
        MSG queued = {Main, c.Message, c.MessageWParam, lParam, 77, {5, 6}};
        TheChain = Chain();
        TheChain.Procedure = c.GetMessage ? Hook_GetMessage : Hook_CallWndProc;
        TheChain.Code = c.Code;
        TheChain.WParam = c.HookWParam;
        TheChain.Record = c.GetMessage ? reinterpret_cast<LPARAM>(&queued) : reinterpret_cast<LPARAM>(&sent);

        RunInChain(Main, c.GetMessage);

        const bool toggle = c.Message == WM_COMMAND && c.MessageWParam == IDM_ACTIVATE_FLYBY;
        EXPECT_EQ(c.Consumed && toggle ? 0 : 1, Settings.FlyByActive) << "FlyByActive";
        EXPECT_EQ(c.Ticks * LOOKUPS_PER_TICK, Script.Lookups.size()) << "lookups";
        if (c.Consumed) {
            EXPECT_EQ(0, TheChain.Result);
            EXPECT_EQ(0, TheChain.NextCalls) << "a consumed command went down the chain";
        } else {
            EXPECT_EQ(NEXT_RESULT, TheChain.Result);
            ASSERT_EQ(1, TheChain.NextCalls);
            EXPECT_EQ(c.Code, TheChain.NextCode);
            EXPECT_EQ(c.HookWParam, TheChain.NextWParam);
            EXPECT_EQ(TheChain.Record, TheChain.NextLParam);
        }
        // Consumed: window and message cleared; every other field as it was.
        const HWND hwnd = c.GetMessage ? queued.hwnd : sent.hwnd;
        const UINT message = c.GetMessage ? queued.message : sent.message;
        EXPECT_EQ(c.Consumed ? nullptr : Main, hwnd);
        EXPECT_EQ(c.Consumed ? static_cast<UINT>(WM_NULL) : c.Message, message);
        EXPECT_EQ(c.MessageWParam, c.GetMessage ? queued.wParam : sent.wParam);
        EXPECT_EQ(lParam, c.GetMessage ? queued.lParam : sent.lParam);
        if (c.GetMessage) {
            EXPECT_EQ(77u, queued.time);
            EXPECT_TRUE(queued.pt.x == 5 && queued.pt.y == 6);
        }
    }
}

// Each procedure hands on with its own hook's handle. Windows 98 and Me walk the chain on from
// the handle given, so the other hook's would send a message down the wrong chain there;
// Wine, like the NT line, ignores it, so only CallNextHookEx redirected shows it.
static struct {
    int Calls;
    HHOOK Hook;
    int Code;
    WPARAM WParam;
    LPARAM LParam;
} HandedOn;

static LRESULT WINAPI RecordingCallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    HandedOn = {HandedOn.Calls + 1, hook, code, wParam, lParam};
    return NEXT_RESULT;
}

TEST_F(Windows, EachHookHandsOnWithItsOwnHandle)
{
    const ImportRedirect<decltype(&CallNextHookEx)> next("user32.dll", "CallNextHookEx", RecordingCallNextHookEx);
    ASSERT_NE(nullptr, next.Real());
    // Handles no hook has: only the recorder sees them.
    const HHOOK callWndProc = reinterpret_cast<HHOOK>(static_cast<uintptr_t>(0xC0DE0001));
    const HHOOK getMessage = reinterpret_cast<HHOOK>(static_cast<uintptr_t>(0xC0DE0002));
    CallWndProcHook = callWndProc;
    GetMessageHook = getMessage;
    const struct {
        const char* Name;
        bool GetMessage;  // Hook_GetMessage with a MSG, else Hook_CallWndProc with a CWPSTRUCT
        int Code;
        WPARAM HookWParam;
        UINT Message;
    } cases[] = {
        {"sent message", false, HC_ACTION, 1, WM_PAINT},
        {"sent tick", false, HC_ACTION, 0, HOSTSIDE_TICK_MESSAGE},
        {"sent, negative code", false, -1, 0, WM_PAINT},
        {"removed message", true, HC_ACTION, PM_REMOVE, WM_PAINT},
        {"removed tick", true, HC_ACTION, PM_REMOVE, HOSTSIDE_TICK_MESSAGE},
        {"peeked-at message", true, HC_ACTION, PM_NOREMOVE, WM_PAINT},
        {"removed, negative code", true, -1, PM_REMOVE, WM_PAINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture_Reset();
        CWPSTRUCT sent = {0x1234, 0, c.Message, Main};
        MSG queued = {Main, c.Message, 0, 0x1234, 77, {5, 6}};
        const LPARAM record = c.GetMessage ? reinterpret_cast<LPARAM>(&queued) : reinterpret_cast<LPARAM>(&sent);
        HandedOn = {};
        const LRESULT result = (c.GetMessage ? Hook_GetMessage : Hook_CallWndProc)(c.Code, c.HookWParam, record);
        EXPECT_EQ(NEXT_RESULT, result) << "the next hook's answer";
        ASSERT_EQ(1, HandedOn.Calls);
        EXPECT_EQ(c.GetMessage ? getMessage : callWndProc, HandedOn.Hook) << "the handle handed on";
        EXPECT_EQ(c.Code, HandedOn.Code);
        EXPECT_EQ(c.HookWParam, HandedOn.WParam);
        EXPECT_EQ(record, HandedOn.LParam);
    }
    CallWndProcHook = nullptr;
    GetMessageHook = nullptr;
}

// The dispatcher's tick against the host side's own.
TEST(HostContract, TickMessageAgrees)
{
    EXPECT_EQ(HOSTSIDE_TICK_MESSAGE, TICK_MESSAGE);
}

// The pop-up's command identifiers as the host's side knows them: what a host, a key
// assignment or another add-on posts in WM_COMMAND's low word to work the module, and what
// the simulator's own commands must keep clear of (the README's 30720-30722). Spelled out
// here, since every other test takes them from the module's header.
TEST(HostContract, MenuCommandsAgree)
{
    const struct {
        const char* Item;
        WORD Module;
        WORD Host;
    } commands[] = {
        {"Activate Fly-by", IDM_ACTIVATE_FLYBY, 30720},  // 0x7800
        {"Configure...", IDM_CONFIGURE, 30721},          // 0x7801
        {"About...", IDM_ABOUT, 30722},                  // 0x7802
    };
    for (const auto& command : commands)
        EXPECT_EQ(command.Host, command.Module) << command.Item;
}
