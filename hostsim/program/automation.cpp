// Scripted interactive runs: a module command or its menu after a while, then the end of the
// run with a picture of the screen.


#include "hostsim/host/sim.h"
#include "hostsim/pictures/capture.h"
#include "hostsim/program/automation.h"
#include "hostsim/program/files.h"
#include "hostsim/program/window.h"
#include <cstdio>
#include <string>

// The module's items that --choose names, by the texts its pop-up shows: their ids are the
// module's, read from its pop-up when the time comes.
static const struct {
    const char* Choice;
    const char* ItemText;
} MODULE_ITEMS[] = {{"toggle", "Activate Fly-by"}, {"configure", "Configure..."}, {"about", "About..."}};
static const UINT_PTR TIMER_SCRIPT = 2;  // beside the window's own tick timer
static const UINT_PTR TIMER_QUIT = 3;

// The script, written once by Automation_Start; read by the script's timers.
static Options Script;

// A wait in whole milliseconds for a timer, which takes at most 2^31 - 1 (24.8 days): longer
// waits are that long.
static DWORD Milliseconds(double seconds)
{
    const double most = USER_TIMER_MAXIMUM;
    return static_cast<DWORD>(seconds * 1000.0 < most ? seconds * 1000.0 : most);
}

// What --go-to, --choose and --open-menu do once their time has come.
static void CALLBACK OnScriptTimer(HWND window, UINT, UINT_PTR, DWORD)
{
    KillTimer(window, TIMER_SCRIPT);
    if (Script.GoTo >= 0.0)
        Window_GoTo(Script.GoTo);
    for (const auto& item : MODULE_ITEMS) {
        if (Script.Choose != item.Choice)
            continue;
        const UINT id = Window_ModuleCommand(window, item.ItemText);
        if (id != 0)
            PostMessageA(window, WM_COMMAND, id, 0);  // as the menu posts a chosen item
        else
            std::fprintf(stderr, "hostsim: --choose %s: the module's pop-up has no \"%s\" item\n", item.Choice,
                         item.ItemText);
    }
    if (Script.OpenMenu) {
        // Alt+V opens Views, then "w" opens the module's pop-up, as a person would type them.
        INPUT keys[6] = {};
        const WORD sequence[6][2] = {{VK_MENU, 0}, {'V', 0}, {'V', KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP},
                                     {'W', 0}, {'W', KEYEVENTF_KEYUP}};
        for (int i = 0; i < 6; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = sequence[i][0];
            keys[i].ki.dwFlags = sequence[i][1];
        }
        // Menus with a drop shadow are layered windows, which a grab of the X display shows
        // black; for this session only, menus go without.
        SystemParametersInfoA(SPI_SETDROPSHADOW, 0, nullptr, 0);
        SetForegroundWindow(window);
        SendInput(6, keys, sizeof keys[0]);
    }
}

// --quit-after: the end of a scripted run, whatever dialog or menu is open (their modal loops
// dispatch the window's timers too). The process ends from the window's thread, its only one:
// Wine, ending a thread that is still running while it ends the process, now and then faults
// or kills the process, so no other thread may be left to end.
static void CALLBACK OnQuitTimer(HWND window, UINT, UINT_PTR, DWORD)
{
    KillTimer(window, TIMER_QUIT);
    int status = 0;
    if (!Script.Screenshot.empty()) {
        Image screen;
        if (!Capture_Window(window, &screen) || !Image_WritePpm(screen, Files_InCodePage(Script.Screenshot))) {
            Files_Print(stderr, "hostsim: cannot save the screenshot %s\n", Script.Screenshot.c_str());
            status = 1;
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(static_cast<UINT>(status));
}

void Automation_Start(HWND window, const Options& options)
{
    Script = options;
    if (!Script.Choose.empty() || Script.OpenMenu || Script.GoTo >= 0.0)
        SetTimer(window, TIMER_SCRIPT, Milliseconds(Script.After), OnScriptTimer);
    if (Script.QuitAfter > 0.0)
        SetTimer(window, TIMER_QUIT, Milliseconds(Script.QuitAfter), OnQuitTimer);
}
