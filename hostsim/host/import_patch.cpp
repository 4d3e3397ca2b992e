// Redirection of a loaded module's imports through its import address table, and of a
// system DLL's exports through its export address table.
#include "hostsim/host/import_patch.h"

#include <cstdint>
#include <cstring>

// Where the loaded module's data directory `index` (IMAGE_DIRECTORY_ENTRY_*) begins, as an
// offset from its base; 0 for a module without one.
static DWORD DirectoryAt(const unsigned char* base, int index)
{
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->OptionalHeader.DataDirectory[index].VirtualAddress;
}

void* ImportPatch_Redirect(HMODULE module, const char* dll, const char* function, void* replacement)
{
    unsigned char* base = reinterpret_cast<unsigned char*>(module);
    const DWORD directory = DirectoryAt(base, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (directory == 0)
        return nullptr;
    for (const IMAGE_IMPORT_DESCRIPTOR* imported = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory);
         imported->Name != 0; ++imported) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + imported->Name), dll) != 0)
            continue;
        // The hint/name table names the slots of the address table, entry by entry; a module
        // without one keeps the names in the address table until it is bound.
        const DWORD namesAt = imported->OriginalFirstThunk != 0 ? imported->OriginalFirstThunk : imported->FirstThunk;
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesAt);
        IMAGE_THUNK_DATA* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            DWORD protection;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection))
                return nullptr;
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return previous;
        }
    }
    return nullptr;
}

void* ImportPatch_RedirectExport(HMODULE dll, const char* function, void* replacement)
{
    unsigned char* base = reinterpret_cast<unsigned char*>(dll);
    const DWORD directory = DirectoryAt(base, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (directory == 0)
        return nullptr;
    const IMAGE_EXPORT_DIRECTORY* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory);
    const DWORD* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const WORD* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    DWORD* offsets = reinterpret_cast<DWORD*>(base + exports->AddressOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(base + names[i]), function) != 0)
            continue;
        DWORD* offset = &offsets[ordinals[i]];
        DWORD protection;
        if (!VirtualProtect(offset, sizeof *offset, PAGE_READWRITE, &protection))
            return nullptr;
        void* previous = base + *offset;
        *offset = static_cast<DWORD>(reinterpret_cast<uintptr_t>(replacement) - reinterpret_cast<uintptr_t>(base));
        VirtualProtect(offset, sizeof *offset, protection, &protection);
        return previous;
    }
    return nullptr;
}
