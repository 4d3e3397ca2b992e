// A stand-in for the simulator that loads the real Tailwisp.dll into a test program: its main
// window, its viewpoint fields, its panel services, a scripted clock and generator for the
// module, and ways to read what the module did from outside.
//
// Use (on the thread that is to be the host's user-interface thread):
//   TestHost_CommitViewpoint();            // once per process; fields filled with the sentinel
//   HWND main = TestHost_CreateMainWindow();
//   HMODULE module = TestHost_Start();     // load, hand over the panel services, redirect
//                                          // timeGetTime and rand to TestHostClock/Draws
//   TestHostValues[0x47] = ...;             // what LookupVariable serves, by token (the
//                                          // fixture's Fixture_SetAircraft fills Script.Values
//                                          // in the same raw units)
//   TestHostClock += 100; PostMessageA(main, TICK_MESSAGE, 0, 0); TestHost_Pump();
//                                          // (TICK_MESSAGE and the command ids: hooks/hooks.h)
//   FreeLibrary(module); TestHost_DestroyWindow(main);
// Message boxes and dialogs block the host thread: close the boxes of a start-up with a
// TestHostBoxWatch, drive the module's dialogs with Driver_Run (tests/dialogs/dialog_driver.h),
// set up and read the registry key with tests/settings/settings_key.h.
//
// FindWindowA sees the whole Wine desktop: every program that creates an "FS98MAIN" window or
// loads the module must hold the ctest RESOURCE_LOCK tailwisp_registry (loading reads and
// unloading writes the registry key anyway), so that no two of them run side by side.
#ifndef TAILWISP_TESTS_INTEGRATION_TESTHOST_H
#define TAILWISP_TESTS_INTEGRATION_TESTHOST_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/import_patch.h"
#include "tests/fixture/fixture.h"

// ---- The viewpoint fields -------------------------------------------------------------------

// The host's viewpoint area, 0x20943D50 to 0x20943D67, inside one committed read-write page
// that is otherwise filled with FIXTURE_SENTINEL.
static const uintptr_t TESTHOST_VIEWPOINT_ADDRESS = 0x20943D50;

// Commits the page (once per process) and fills it with the sentinel. False when the
// address range is taken in this process.
bool TestHost_CommitViewpoint(void);
void TestHost_ResetViewpoint(void);           // the sentinel again, everywhere in the page
FixtureViewpoint TestHost_Viewpoint(void);    // the five fields as the module left them
bool TestHost_ViewpointUntouched(void);       // every byte of the page still the sentinel
bool TestHost_OnlyFieldsWritten(void);        // every byte outside the five fields still the sentinel

// ---- Panel services, clock and generator ----------------------------------------------------

// What LookupVariable writes into Value, by the low 8 bits of the token.
extern double TestHostValues[256];
extern int TestHostLookups;                 // LookupVariable calls so far
extern uint32_t TestHostClock;              // what the module's timeGetTime returns, in ms
extern std::vector<int> TestHostDraws;      // what the module's rand returns, in turn (0 when used up)
extern int TestHostDrawsTaken;

// The host's panel-services table: opaque bytes with LookupVariable (stdcall) at 0xA0.
void* TestHost_PanelServices(void);

// Values, lookups, clock and draws back to zero.
void TestHost_ResetScript(void);

// ---- Windows of the host --------------------------------------------------------------------

// What a test host window's procedure received.
struct TestHostWindowLog {
    int Ticks;          // TICK_MESSAGE deliveries
    int Commands;       // WM_COMMAND deliveries
    WPARAM LastCommand; // wParam of the latest WM_COMMAND
    int InitMenus;      // WM_INITMENU deliveries
};

// A window with a menu bar of six drop-downs ("&File" ... "&Help", two items each), of class
// "FS98MAIN" (the host's main window) or of another class (one more window of the host).
// Created hidden (ShowWindow it for pictures); its procedure keeps a TestHostWindowLog.
HWND TestHost_CreateMainWindow(void);
HWND TestHost_CreateOtherWindow(void);
HMENU TestHost_CreateMenuBar(int dropdowns);  // a bar of that many drop-downs, for SetMenu
void TestHost_DestroyWindow(HWND window);
const TestHostWindowLog* TestHost_WindowLog(HWND window);

// Dispatches every message queued for this thread.
void TestHost_Pump(void);

// ---- The module -----------------------------------------------------------------------------

// The built Tailwisp.dll, as a Windows path.
std::string TestHost_ModulePath(void);

// LoadLibraryA of the module; null on failure.
HMODULE TestHost_Load(void);

// Stores the panel-services table's address into the module's exported ImportTable, as the
// host does after loading a module. False when the export is missing.
bool TestHost_Link(HMODULE module);

// Points the module's imports of timeGetTime and rand at TestHostClock and TestHostDraws.
bool TestHost_RedirectClockAndRandom(HMODULE module);

// Load, link and redirect; null (and the module unloaded) when any of them fails.
HMODULE TestHost_Start(void);

// ---- Message boxes, from a second thread ---------------------------------------------------

// The texts of a dialog's static controls, joined by "\n" (a message box's text).
std::string TestHost_DialogStaticText(HWND dialog);

// Closes every dialog that `thread` shows, with IDOK, recording each box's static text, from
// Start until Stop. Start returns once the watching thread runs, so it may be called right
// before a LoadLibrary whose start-up shows a box.
struct TestHostBoxWatch {
    DWORD Watched;
    HANDLE Thread;
    HANDLE Running;
    volatile LONG Stopping;
    std::vector<std::string> Texts;  // one per box, in order
};
void TestHost_StartBoxWatch(TestHostBoxWatch* watch, DWORD thread);
void TestHost_StopBoxWatch(TestHostBoxWatch* watch);

#endif
