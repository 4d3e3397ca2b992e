// The stand-in simulator's services to its modules.
#include "hostsim/host/sim.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hostsim/host/direct_tick.h"
#include "hostsim/host/host_side_win32.h"
#include "hostsim/host/hostvars.h"
#include "hostsim/host/import_patch.h"
#include "hostsim/host/utf8_win32.h"

FlightState SimAircraft;
uint32_t SimClock;
long SimLookups;

// ---- Viewpoint and variables ------------------------------------------------------------------

bool Sim_ReadViewpoint(uint8_t area[HOSTSIDE_VIEWPOINT_BYTES])
{
    if (HostSide_FieldsUntouched(HostSideWin32_Viewpoint()))
        return false;
    std::memcpy(area, HostSideWin32_Viewpoint(), HOSTSIDE_VIEWPOINT_BYTES);
    HostSideWin32_FillViewpoint();
    return true;
}

static double ServeAircraft(uint32_t token)
{
    double value;
    HostSide_VariableValue(HostVars_Aircraft(SimAircraft), token, &value);
    ++SimLookups;
    return value;
}

// ---- The module's clock -----------------------------------------------------------------------

static DWORD WINAPI SimulatedTimeGetTime(void)
{
    return SimClock;
}

// ---- Modules ----------------------------------------------------------------------------------

HMODULE Sim_LoadModule(const std::string& path, bool simulatedClock, std::string* error)
{
    HMODULE module = LoadLibraryW(Utf8_ToWide(path).c_str());
    if (module == nullptr) {
        char text[64];
        std::snprintf(text, sizeof text, " (error %lu)", GetLastError());
        *error = "cannot load " + path + text;
        return nullptr;
    }
    if (!HostSideWin32_Link(module, HostSide_PanelServices(ServeAircraft))) {
        *error = path + " exports no ImportTable: not a module of this host";
        FreeLibrary(module);
        return nullptr;
    }
    if (simulatedClock &&
        ImportPatch_Redirect(module, "winmm.dll", "timeGetTime", reinterpret_cast<void*>(SimulatedTimeGetTime)) == nullptr) {
        *error = path + " does not import timeGetTime from winmm.dll: cannot run it in simulated time";
        FreeLibrary(module);
        return nullptr;
    }
    return module;
}

std::vector<HMODULE> Sim_LoadModules(const std::string& folder, bool simulatedClock, bool directTicks, std::string* error)
{
    std::vector<HMODULE> modules;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Utf8_ToWide(folder + "\\*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        *error = "no module (*.dll) in " + folder;
        return modules;
    }
    // A headless run delivers most ticks itself, which needs the modules' hooks as they install them.
    const bool capturing = directTicks && DirectTick_BeginLoad();
    do {
        HMODULE module = Sim_LoadModule(folder + "\\" + Utf8_FromWide(found.cFileName), simulatedClock, error);
        if (module == nullptr)
            break;
        if (capturing)
            DirectTick_Adopt(module);
        modules.push_back(module);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    if (capturing)
        DirectTick_EndLoad();
    return modules;
}

void Sim_UnloadModules(std::vector<HMODULE>* modules)
{
    DirectTick_Forget();
    while (!modules->empty()) {
        FreeLibrary(modules->back());
        modules->pop_back();
    }
}

// ---- Registry and files -----------------------------------------------------------------------

long Sim_ReadSetting(const char* name, long absent)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, HOSTSIDE_SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return absent;
    char text[32] = "";
    DWORD type = 0, bytes = sizeof text - 1;
    const LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return absent;
    text[bytes < sizeof text ? bytes : sizeof text - 1] = '\0';
    return std::atol(text);
}

bool Sim_WriteSetting(const char* name, long value, std::string* error)
{
    HKEY key;
    LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, HOSTSIDE_SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        char text[16];
        const int length = std::snprintf(text, sizeof text, "%ld", value);
        status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(length + 1));
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        char text[128];
        std::snprintf(text, sizeof text, "cannot write the setting %s to HKLM\\%s (error %ld)", name, HOSTSIDE_SETTINGS_KEY, status);
        *error = text;
        return false;
    }
    return true;
}
