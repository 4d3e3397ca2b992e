// Another flight for the window: chosen from the Flights menu or dropped on the window.
#include "hostsim/program/open_flight.h"

#include <shellapi.h>

#include <commdlg.h>

#include <string>

#include "hostsim/flight/flight.h"
#include "hostsim/host/settings.h"
#include "hostsim/program/session.h"

// What the Open dialog offers: pairs of a description and its patterns, the list ending in
// two zero bytes.
static const char FLIGHT_FILTER[] = "Flights (*.txt, *.igc)\0*.txt;*.igc\0Scenarios (*.txt)\0*.txt\0"
                                    "Recorded flights (*.igc)\0*.igc\0All files (*.*)\0*.*\0";
static const char TITLE_LEAD[] = " - ";  // between the program's name and the flight's in the title

void OpenFlight_Choose(HWND window)
{
    char path[MAX_PATH] = "";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = FLIGHT_FILTER;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrTitle = "Open flight";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameA(&dialog))
        OpenFlight_Load(window, path);
}

void OpenFlight_Drop(HWND window, HDROP drop)
{
    char path[MAX_PATH] = "";
    const bool named = DragQueryFileA(drop, 0, path, sizeof path) != 0;
    DragFinish(drop);
    if (named)
        OpenFlight_Load(window, path);
}

// The title with the flight's name in place of the one after the program's name.
static void ShowFlightName(HWND window, const std::string& name)
{
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    std::string shown = title;
    const size_t lead = shown.find(TITLE_LEAD);
    shown = shown.substr(0, lead == std::string::npos ? shown.size() : lead) + TITLE_LEAD + name;
    SetWindowTextA(window, shown.c_str());
}

bool OpenFlight_Load(HWND window, const char* path)
{
    Flight flight;
    std::string error;
    if (!Flight_Load(path, &flight, &error) || !Settings_Check(flight.Script, flight.Script.Source, &error)) {
        MessageBoxA(window, error.c_str(), "Cannot fly this file", MB_OK | MB_ICONWARNING);
        return false;
    }
    Session_OpenFlight(flight);
    ShowFlightName(window, flight.Name);
    InvalidateRect(window, nullptr, FALSE);
    return true;
}
