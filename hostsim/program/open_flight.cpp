// Another flight for the window: chosen from the Flights menu or dropped on the window.
#include "hostsim/program/open_flight.h"

#include <shellapi.h>

#include <commdlg.h>

#include <string>
#include <vector>

#include "hostsim/flight/flight.h"
#include "hostsim/host/settings.h"
#include "hostsim/host/utf8_win32.h"
#include "hostsim/program/session.h"

// What the Open dialog offers: pairs of a description and its patterns, the list ending in
// two zero bytes.
static const wchar_t FLIGHT_FILTER[] = L"Flights (*.txt, *.igc)\0*.txt;*.igc\0Scenarios (*.txt)\0*.txt\0"
                                       L"Recorded flights (*.igc)\0*.igc\0All files (*.*)\0*.*\0";
static const wchar_t TITLE_LEAD[] = L" - ";  // between the program's name and the flight's in the title
static const DWORD LONGEST_PATH = 32768;     // characters, the most a wide path holds

void OpenFlight_Choose(HWND window)
{
    std::vector<wchar_t> path(LONGEST_PATH, L'\0');
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = FLIGHT_FILTER;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = LONGEST_PATH;
    dialog.lpstrTitle = L"Open flight";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameW(&dialog))
        OpenFlight_Load(window, Utf8_FromWide(path.data()).c_str());
}

void OpenFlight_Drop(HWND window, HDROP drop)
{
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);  // characters, without the zero
    std::vector<wchar_t> path(length + 1, L'\0');
    const bool named = length > 0 && DragQueryFileW(drop, 0, path.data(), length + 1) != 0;
    DragFinish(drop);
    if (named)
        OpenFlight_Load(window, Utf8_FromWide(path.data()).c_str());
}

// The title with the flight's name in place of the one after the program's name.
static void ShowFlightName(HWND window, const std::string& name)
{
    wchar_t title[256] = L"";
    GetWindowTextW(window, title, sizeof title / sizeof title[0]);
    std::wstring shown = title;
    const size_t lead = shown.find(TITLE_LEAD);
    shown = shown.substr(0, lead == std::wstring::npos ? shown.size() : lead) + TITLE_LEAD + Utf8_ToWide(name);
    SetWindowTextW(window, shown.c_str());
}

bool OpenFlight_Load(HWND window, const char* path)
{
    Flight flight;
    std::string error;
    if (!Flight_Load(path, &flight, &error) || !Settings_Check(flight.Script, flight.Script.Source, &error)) {
        MessageBoxW(window, Utf8_ToWide(error).c_str(), L"Cannot fly this file", MB_OK | MB_ICONWARNING);
        return false;
    }
    Session_OpenFlight(flight);
    ShowFlightName(window, flight.Name);
    InvalidateRect(window, nullptr, FALSE);
    return true;
}
