// The simulator's side of the module interface, played by the stand-in host.
#include "hostsim/host.h"

#include <cstdio>
#include <cstring>

#include "hostsim/hostvars.h"
#include "hostsim/import_patch.h"

FlightState HostAircraft;
uint32_t HostClock;
long HostLookups;

static const uintptr_t PAGE_BYTES = 4096;
static const uintptr_t ALLOCATION_GRANULARITY = 65536;
static uint8_t* const ViewpointArea = reinterpret_cast<uint8_t*>(HOST_VIEWPOINT_ADDRESS);

static const char SETTINGS_KEY[] = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0\\Tailwisp";

// ---- Viewpoint fields -------------------------------------------------------------------------

bool Host_CommitViewpoint(void)
{
    // A reservation starts on the allocation granularity; commit from there to the end of the
    // fields' page, so that the page itself is ours.
    uint8_t* const page = reinterpret_cast<uint8_t*>(HOST_VIEWPOINT_ADDRESS & ~(PAGE_BYTES - 1));
    uint8_t* const reservation = reinterpret_cast<uint8_t*>(HOST_VIEWPOINT_ADDRESS & ~(ALLOCATION_GRANULARITY - 1));
    const size_t bytes = static_cast<size_t>(page + PAGE_BYTES - reservation);
    if (VirtualAlloc(reservation, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) != reservation)
        return false;
    std::memset(page, 0, PAGE_BYTES);
    return true;
}

bool Host_ReadViewpoint(uint8_t area[VIEWPOINT_AREA_BYTES])
{
    std::memcpy(area, ViewpointArea, VIEWPOINT_AREA_BYTES);
    for (int i = 0; i < VIEWPOINT_AREA_BYTES; ++i)
        if (area[i] != 0)
            return true;
    return false;
}

// ---- Panel services ---------------------------------------------------------------------------

// The host's LookupVariable: fills Value of the record with the variable its token names.
// The record is the module's: only Value is written.
static void __stdcall LookupVariable(void* record)
{
    static const size_t TOKEN_AT = 0, VALUE_AT = 12;  // byte offsets in the 32-byte record
    uint32_t token;
    std::memcpy(&token, static_cast<uint8_t*>(record) + TOKEN_AT, sizeof token);
    double value;
    HostVars_Value(HostAircraft, token, &value);
    std::memcpy(static_cast<uint8_t*>(record) + VALUE_AT, &value, sizeof value);
    ++HostLookups;
}

// The panel-services table: opaque to modules but for LookupVariable at byte 0xA0.
static const size_t LOOKUP_VARIABLE_AT = 0xA0;
static unsigned char PanelServices[0x100];

static void FillPanelServices(void)
{
    void (__stdcall * lookup)(void*) = LookupVariable;
    std::memcpy(PanelServices + LOOKUP_VARIABLE_AT, &lookup, sizeof lookup);
}

// ---- The module's clock -----------------------------------------------------------------------

static DWORD WINAPI SimulatedTimeGetTime(void)
{
    return HostClock;
}

// ---- Modules ----------------------------------------------------------------------------------

static const uint32_t PANEL_SERVICES_IDENTIFIER = 0x0000000F;

// Stores the table's address into the entry of the module's import list that asks for it.
// The list is pairs of 32-bit words (identifier, address) ended by an identifier of 0.
static bool Link(HMODULE module)
{
    uint32_t* entry = reinterpret_cast<uint32_t*>(GetProcAddress(module, "ImportTable"));
    if (entry == nullptr)
        return false;
    for (; entry[0] != 0; entry += 2)
        if (entry[0] == PANEL_SERVICES_IDENTIFIER)
            entry[1] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(PanelServices));
    return true;
}

std::vector<HMODULE> Host_LoadModules(const std::string& folder, bool simulatedClock, std::string* error)
{
    FillPanelServices();
    std::vector<HMODULE> modules;
    WIN32_FIND_DATAA found;
    const std::string pattern = folder + "\\*.dll";
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        *error = "no module (*.dll) in " + folder;
        return modules;
    }
    do {
        const std::string path = folder + "\\" + found.cFileName;
        HMODULE module = LoadLibraryA(path.c_str());
        if (module == nullptr) {
            char text[64];
            std::snprintf(text, sizeof text, " (error %lu)", GetLastError());
            *error = "cannot load " + path + text;
            break;
        }
        if (!Link(module)) {
            *error = path + " exports no ImportTable: not a module of this host";
            FreeLibrary(module);
            break;
        }
        if (simulatedClock &&
            ImportPatch_Redirect(module, "winmm.dll", "timeGetTime", reinterpret_cast<void*>(SimulatedTimeGetTime)) == nullptr) {
            *error = path + " does not import timeGetTime from winmm.dll: cannot run it in simulated time";
            FreeLibrary(module);
            break;
        }
        modules.push_back(module);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return modules;
}

void Host_UnloadModules(std::vector<HMODULE>* modules)
{
    while (!modules->empty()) {
        FreeLibrary(modules->back());
        modules->pop_back();
    }
}

// ---- Registry and files -----------------------------------------------------------------------

bool Host_WriteSetting(const char* name, long value, std::string* error)
{
    HKEY key;
    LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        char text[16];
        const int length = std::snprintf(text, sizeof text, "%ld", value);
        status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(length + 1));
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        char text[128];
        std::snprintf(text, sizeof text, "cannot write the setting %s to HKLM\\%s (error %ld)", name, SETTINGS_KEY, status);
        *error = text;
        return false;
    }
    return true;
}

std::string Host_ProgramFolder(void)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".\\") : folder.substr(0, slash + 1);
}

bool Host_MakeFolder(const std::string& path)
{
    for (size_t at = path.find_first_of("\\/", 1); at != std::string::npos; at = path.find_first_of("\\/", at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    if (CreateDirectoryA(path.c_str(), nullptr))
        return true;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
