// The configuration dialog and the About box, opened for real under Wine and driven from a
// second thread: what they show, what each way of ending them stores, where they open.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "flyby/state.h"
#include "module/entry.h"
#include "settings/settings.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/fixture/fixture.h"
#include "tests/settings/settings_key.h"

static const int32_t MIN32 = INT32_MIN;

static const char CONFIG_CAPTION[] = "Tailwisp Configuration";
static const char ABOUT_CAPTION[] = "About Tailwisp...";

// Controls, numbered as in the templates.
enum {
    DURATION = 1000, REL_ALTITUDE = 1001, MIN_DISTANCE = 1006,
    ALWAYS_RIGHT = 1002, ALWAYS_LEFT = 1003, RANDOM = 1004, TRAVELLING = 1005,
    ABOUT_FIELD = 1003,
};
static const int RADIOS[] = {ALWAYS_RIGHT, ALWAYS_LEFT, RANDOM};

// How a person ends a dialog.
enum Ending { OK_BUTTON, ENTER_KEY, CANCEL_BUTTON, ESC_KEY, CLOSE_BOX };

static const char* EndingName(Ending ending)
{
    static const char* const NAMES[] = {"the OK button", "Enter", "the Cancel button", "Esc", "the close box"};
    return NAMES[ending];
}

static void End(HWND dialog, Ending ending)
{
    switch (ending) {
    case OK_BUTTON: Driver_Click(dialog, IDOK); break;
    case CANCEL_BUTTON: Driver_Click(dialog, IDCANCEL); break;
    case ENTER_KEY: Driver_PressKey(dialog, VK_RETURN); break;
    case ESC_KEY: Driver_PressKey(dialog, VK_ESCAPE); break;
    case CLOSE_BOX: Driver_CloseBox(dialog); break;
    }
}

static std::string FieldText(HWND dialog, int control)
{
    char text[512] = "";
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}

static bool Checked(HWND dialog, int control)
{
    return IsDlgButtonChecked(dialog, control) == BST_CHECKED;
}

static void ExpectSettings(const FlyBySettings& expected)
{
    EXPECT_EQ(expected.FlyByActive, Settings.FlyByActive);
    EXPECT_EQ(expected.FlyByDuration, Settings.FlyByDuration);
    EXPECT_EQ(expected.FlyByRelAltitude, Settings.FlyByRelAltitude);
    EXPECT_EQ(expected.FlyByMinDistance, Settings.FlyByMinDistance);
    EXPECT_EQ(expected.FlyByCameraPlacement, Settings.FlyByCameraPlacement);
    EXPECT_EQ(expected.FlyByTravelling, Settings.FlyByTravelling);
}

// The dialog's client area starts at the owner's client-area origin: the template's position
// 0, 0 is relative to it, and the dialog's frame and caption lie above and to the left.
static void ExpectAtClientOrigin(HWND dialog, HWND owner)
{
    POINT ownerOrigin = {0, 0}, dialogOrigin = {0, 0};
    ClientToScreen(owner, &ownerOrigin);
    ClientToScreen(dialog, &dialogOrigin);
    EXPECT_EQ(ownerOrigin.x, dialogOrigin.x) << "owner's client origin " << ownerOrigin.x << ", " << ownerOrigin.y;
    EXPECT_EQ(ownerOrigin.y, dialogOrigin.y) << "owner's client origin " << ownerOrigin.x << ", " << ownerOrigin.y;
    EXPECT_FALSE(IsWindowEnabled(owner)) << "a modal dialog disables its owner";
}

class Dialogs : public testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Reset();
        Owner = Driver_CreateOwner(160, 120, 640, 480);
        ASSERT_NE(nullptr, Owner);
    }
    void TearDown() override { DestroyWindow(Owner); }
    INT_PTR RunConfig(const std::function<void(HWND)>& drive)
    {
        return Driver_Run(ConfigDialog_Open, Owner, CONFIG_CAPTION, drive);
    }
    HWND Owner = nullptr;
};

// ---- Configuration dialog: opening ------------------------------------------------------

TEST_F(Dialogs, ConfigOpensAtTheOwnersClientOriginShowingTheSettings)
{
    // Owner's outer corner, settings, texts shown in the three fields.
    const struct {
        POINT OwnerAt;
        FlyBySettings Shown;
        const char* Texts[3];
    } cases[] = {
        {{160, 120}, FLYBY_DEFAULT_SETTINGS, {"10", "0", "50"}},
        {{420, 330}, {1, -5, -300, 75, 1, 1}, {"-5", "-300", "75"}},
        {{30, 40}, {0, MIN32, 2147483647, 0, 2, 0}, {"-2147483648", "2147483647", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner at " << c.OwnerAt.x << ", " << c.OwnerAt.y << ", duration "
                                        << c.Shown.FlyByDuration);
        SetWindowPos(Owner, nullptr, c.OwnerAt.x, c.OwnerAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Settings = c.Shown;
        const INT_PTR result = RunConfig([&](HWND dialog) {
            ExpectAtClientOrigin(dialog, Owner);
            EXPECT_TRUE(Driver_WaitForFocus(dialog, DURATION)) << "the focus starts in the first field";
            EXPECT_EQ(c.Texts[0], FieldText(dialog, DURATION));
            EXPECT_EQ(c.Texts[1], FieldText(dialog, REL_ALTITUDE));
            EXPECT_EQ(c.Texts[2], FieldText(dialog, MIN_DISTANCE));
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(c.Shown.FlyByCameraPlacement == static_cast<int32_t>(i), Checked(dialog, RADIOS[i]))
                    << "radio " << RADIOS[i];
            EXPECT_EQ(c.Shown.FlyByTravelling == 1, Checked(dialog, TRAVELLING));
            Driver_Click(dialog, IDCANCEL);
        });
        EXPECT_EQ(0, result);
        EXPECT_TRUE(IsWindowEnabled(Owner));
        ExpectSettings(c.Shown);
    }
}

// The Tab key's order is the dialog manager's next tab stop (IsDialogMessage asks
// GetNextDlgTabItem for it): asked directly from the first field, it is the order the
// template and the checked radio give, with no key in the thread's queue. A posted Tab is at
// the mercy of the X server's focus events, which arrive late on a loaded display: one that
// activates the dialog after the key sets the focus back where it was at the dialog's start.
TEST_F(Dialogs, TabSkipsTheLabelsAndStopsInTheRadioGroupOnlyAtTheCheckedOne)
{
    // Placement, the tab stops after the first field. No radio is a tab stop in the template;
    // the button control makes a radio one while it is checked.
    const struct { int32_t Placement; std::vector<int> Order; } cases[] = {
        {0, {REL_ALTITUDE, MIN_DISTANCE, ALWAYS_RIGHT, TRAVELLING, IDOK, IDCANCEL, DURATION}},
        {2, {REL_ALTITUDE, MIN_DISTANCE, RANDOM, TRAVELLING, IDOK, IDCANCEL, DURATION}},
        {5, {REL_ALTITUDE, MIN_DISTANCE, TRAVELLING, IDOK, IDCANCEL, DURATION}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "placement " << c.Placement);
        Settings.FlyByCameraPlacement = c.Placement;
        RunConfig([&](HWND dialog) {
            ASSERT_TRUE(Driver_WaitForFocus(dialog, DURATION));
            HWND at = GetDlgItem(dialog, DURATION);
            for (int next : c.Order) {
                at = GetNextDlgTabItem(dialog, at, FALSE);
                ASSERT_EQ(GetDlgItem(dialog, next), at)
                    << "expected the next tab stop to be " << next << ", it is " << GetDlgCtrlID(at);
            }
            Driver_PressKey(dialog, VK_ESCAPE);
        });
    }
}

// ---- Configuration dialog: OK -----------------------------------------------------------

TEST_F(Dialogs, OkStoresWhatWasTypedAndClicked)
{
    static const std::string ZEROS_THEN_79 = std::string(30, '0') + "79";  // 32 characters: "79" cut to "7"
    static const std::string FORTY_DIGITS = "1234567890123456789012345678901234567890";
    static const std::string MINUS_FORTY_NINES = "-" + std::string(40, '9');
    // Texts typed, radio clicked (0: none), whether the check box is clicked, the ending,
    // then the five settings expected.
    const struct {
        std::string Duration, Altitude, Distance;
        int Radio;
        bool ClickTravelling;
        Ending End;
        int32_t Expected[5];
    } cases[] = {
        {"25", "-300", "-75", ALWAYS_LEFT, true, OK_BUTTON, {25, -300, 75, 1, 1}},
        {"abc", "12.7", "1e3", RANDOM, false, ENTER_KEY, {0, 12, 1, 2, 0}},
        {"", " 7", "-2147483648", 0, false, OK_BUTTON, {0, 7, MIN32, 0, 0}},
        {"4294967306", "2147483648", "99999999999999999999", ALWAYS_RIGHT, true, ENTER_KEY,
         {10, MIN32, 1661992959, 0, 1}},
        // Only the first 31 characters of a field are read: 10^30 - 1 wraps to -1073741823.
        {ZEROS_THEN_79, FORTY_DIGITS, MINUS_FORTY_NINES, RANDOM, false, OK_BUTTON, {7, 242641973, 1073741823, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("typed \"" + c.Duration + "\", \"" + c.Altitude + "\", \"" + c.Distance + "\", ended with " +
                     EndingName(c.End));
        Fixture_Reset();
        Settings.FlyByActive = 0;  // OK never touches it
        const INT_PTR result = RunConfig([&](HWND dialog) {
            Driver_Type(dialog, DURATION, c.Duration.c_str());
            Driver_Type(dialog, REL_ALTITUDE, c.Altitude.c_str());
            Driver_Type(dialog, MIN_DISTANCE, c.Distance.c_str());
            EXPECT_EQ(c.Distance, FieldText(dialog, MIN_DISTANCE)) << "the field holds what was typed";
            if (c.Radio != 0)
                Driver_Click(dialog, c.Radio);
            if (c.ClickTravelling)
                Driver_Click(dialog, TRAVELLING);
            End(dialog, c.End);
        });
        EXPECT_EQ(IDOK, result);
        ExpectSettings({0, c.Expected[0], c.Expected[1], c.Expected[2], c.Expected[3], c.Expected[4]});
    }
}

TEST_F(Dialogs, ALaterCheckedRadioWins)
{
    // Radios checked at once (only a program can do that), placement stored.
    const struct { std::vector<int> Checked; int32_t Expected; } cases[] = {
        {{ALWAYS_RIGHT, ALWAYS_LEFT}, 1},
        {{ALWAYS_RIGHT, RANDOM}, 2},
        {{ALWAYS_LEFT, RANDOM}, 2},
        {{ALWAYS_RIGHT, ALWAYS_LEFT, RANDOM}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Checked.size() << " checked, the last " << c.Checked.back());
        Settings.FlyByCameraPlacement = 7;
        RunConfig([&](HWND dialog) {
            for (int radio : c.Checked)
                SendDlgItemMessageA(dialog, radio, BM_SETCHECK, BST_CHECKED, 0);
            Driver_Click(dialog, IDOK);
        });
        EXPECT_EQ(c.Expected, Settings.FlyByCameraPlacement);
    }
}

TEST_F(Dialogs, APlacementOutsideTheRangeShowsNoRadioAndSurvivesOk)
{
    for (int32_t placement : {5, 3, -1, MIN32}) {
        SCOPED_TRACE(testing::Message() << "placement " << placement);
        Settings.FlyByCameraPlacement = placement;
        RunConfig([&](HWND dialog) {
            for (int radio : RADIOS)
                EXPECT_FALSE(Checked(dialog, radio)) << "radio " << radio;
            Driver_Click(dialog, IDOK);
        });
        EXPECT_EQ(placement, Settings.FlyByCameraPlacement);
    }
}

TEST_F(Dialogs, UncheckingTravellingStoresZero)
{
    Settings.FlyByTravelling = 1;
    RunConfig([&](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, TRAVELLING));
        Driver_Click(dialog, TRAVELLING);
        EXPECT_FALSE(Checked(dialog, TRAVELLING));
        Driver_Click(dialog, IDOK);
    });
    EXPECT_EQ(0, Settings.FlyByTravelling);
}

// ---- Configuration dialog: leaving without OK -------------------------------------------

TEST_F(Dialogs, CancelEscAndTheCloseBoxChangeNothing)
{
    const FlyBySettings before = {1, 33, -44, 55, 2, 1};
    for (Ending ending : {CANCEL_BUTTON, ESC_KEY, CLOSE_BOX}) {
        SCOPED_TRACE(EndingName(ending));
        Settings = before;
        const INT_PTR result = RunConfig([&](HWND dialog) {
            Driver_Type(dialog, DURATION, "1");
            Driver_Type(dialog, REL_ALTITUDE, "2");
            Driver_Type(dialog, MIN_DISTANCE, "3");
            Driver_Click(dialog, ALWAYS_RIGHT);
            Driver_Click(dialog, TRAVELLING);
            End(dialog, ending);
        });
        EXPECT_EQ(0, result);
        ExpectSettings(before);
    }
}

TEST_F(Dialogs, ADialogThatCannotBeCreatedReturnsMinusOne)
{
    const HINSTANCE own = ModuleInstance;
    ModuleInstance = GetModuleHandleA("kernel32.dll");  // a module without the templates
    Settings = {1, 33, -44, 55, 2, 1};
    EXPECT_EQ(-1, ConfigDialog_Open(Owner));
    EXPECT_EQ(-1, AboutDialog_Open(Owner));
    ModuleInstance = own;
    ExpectSettings({1, 33, -44, 55, 2, 1});
}

// Holds the ctest lock tailwisp_registry: it looks into the real key.
TEST_F(Dialogs, OkLeavesTheRegistryToTheUnload)
{
    SettingsKey_Delete();
    Settings_Save();
    RunConfig([&](HWND dialog) {
        Driver_Type(dialog, DURATION, "25");
        Driver_Click(dialog, IDOK);
    });
    EXPECT_EQ(25, Settings.FlyByDuration);
    EXPECT_EQ(std::string("10", 3), SettingsKey_Read("FlyByDuration").Bytes);
    SettingsKey_Delete();
}

// ---- About box --------------------------------------------------------------------------

TEST_F(Dialogs, AboutBoxEndsOnlyOnCloseOrEnter)
{
    for (Ending ending : {OK_BUTTON, ENTER_KEY}) {
        SCOPED_TRACE(EndingName(ending));
        const INT_PTR result = Driver_Run(AboutDialog_Open, Owner, ABOUT_CAPTION, [&](HWND dialog) {
            ExpectAtClientOrigin(dialog, Owner);
            EXPECT_TRUE(Driver_WaitForFocus(dialog, ABOUT_FIELD)) << "the focus starts in the read-only field";
            EXPECT_EQ("", FieldText(dialog, ABOUT_FIELD));
            char text[512] = "";
            GetWindowTextA(FindWindowExA(dialog, nullptr, "Static", nullptr), text, sizeof text);
            EXPECT_EQ(0u, std::string(text).rfind("Tailwisp\n", 0)) << "the title line comes first: " << text;
            // Esc and the close box, then a way round the tab stops: once the focus is back,
            // both have been handled (the close box's IDCANCEL is posted in turn).
            Driver_PressKey(dialog, VK_ESCAPE);
            Driver_CloseBox(dialog);
            Driver_PressKey(dialog, VK_TAB);
            EXPECT_TRUE(Driver_WaitForFocus(dialog, IDOK));
            Driver_PressKey(dialog, VK_TAB);
            EXPECT_TRUE(Driver_WaitForFocus(dialog, ABOUT_FIELD));
            EXPECT_TRUE(IsWindow(dialog)) << "Esc or the close box ended the About box";
            End(dialog, ending);
        });
        EXPECT_EQ(IDOK, result);
        ExpectSettings(FLYBY_DEFAULT_SETTINGS);
    }
}
