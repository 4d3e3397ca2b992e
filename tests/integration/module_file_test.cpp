// Tailwisp.dll as it ships, read from the file: what a 2002-era host and loader get to see.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/integration/testhost.h"

// The file's bytes and its section table, with lookups by relative virtual address.
class ModuleFile : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FILE* file = std::fopen(TestHost_ModulePath().c_str(), "rb");
        ASSERT_NE(nullptr, file) << TestHost_ModulePath();
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            Bytes.insert(Bytes.end(), chunk, chunk + got);
        std::fclose(file);
    }
    void SetUp() override
    {
        ASSERT_GT(Bytes.size(), sizeof(IMAGE_DOS_HEADER));
        const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(Bytes.data());
        ASSERT_EQ(IMAGE_DOS_SIGNATURE, dos->e_magic);
        Nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(Bytes.data() + dos->e_lfanew);
        ASSERT_EQ(IMAGE_NT_SIGNATURE, Nt->Signature);
        Sections = IMAGE_FIRST_SECTION(Nt);
    }
    const IMAGE_SECTION_HEADER* SectionOf(DWORD rva) const
    {
        for (int i = 0; i < Nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = Sections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize)
                return &s;
        }
        return nullptr;
    }
    // The file's bytes at a relative virtual address; null when no section holds it in the file.
    template <typename T>
    const T* At(DWORD rva) const
    {
        const IMAGE_SECTION_HEADER* s = SectionOf(rva);
        if (s == nullptr || rva - s->VirtualAddress + sizeof(T) > s->SizeOfRawData)
            return nullptr;
        return reinterpret_cast<const T*>(Bytes.data() + s->PointerToRawData + (rva - s->VirtualAddress));
    }
    std::string Text(DWORD rva) const
    {
        const char* text = At<char>(rva);
        return text != nullptr ? text : "<outside the file>";
    }
    const IMAGE_DATA_DIRECTORY& Directory(int index) const { return Nt->OptionalHeader.DataDirectory[index]; }
    // The relative address of an export by name; 0 when it is not exported.
    DWORD ExportRva(const char* name) const
    {
        const IMAGE_EXPORT_DIRECTORY* exports = At<IMAGE_EXPORT_DIRECTORY>(Directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
        for (DWORD i = 0; exports != nullptr && i < exports->NumberOfNames; ++i)
            if (Text(At<DWORD>(exports->AddressOfNames)[i]) == name)
                return At<DWORD>(exports->AddressOfFunctions)[At<WORD>(exports->AddressOfNameOrdinals)[i]];
        return 0;
    }

    static std::vector<unsigned char> Bytes;
    const IMAGE_NT_HEADERS32* Nt = nullptr;
    const IMAGE_SECTION_HEADER* Sections = nullptr;
};
std::vector<unsigned char> ModuleFile::Bytes;

TEST_F(ModuleFile, IsASmall32BitDll)
{
    EXPECT_EQ(IMAGE_FILE_MACHINE_I386, Nt->FileHeader.Machine);
    EXPECT_TRUE(Nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(IMAGE_NT_OPTIONAL_HDR32_MAGIC, Nt->OptionalHeader.Magic);
    std::printf("Tailwisp.dll: %u bytes\n", static_cast<unsigned>(Bytes.size()));
    EXPECT_LE(Bytes.size(), 16u * 1024) << "the module has grown past what its work needs";
}

TEST_F(ModuleFile, ExportsExactlyItsTwoRecordsByNameAsData)
{
    const IMAGE_DATA_DIRECTORY& directory = Directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    const IMAGE_EXPORT_DIRECTORY* exports = At<IMAGE_EXPORT_DIRECTORY>(directory.VirtualAddress);
    ASSERT_NE(nullptr, exports);
    EXPECT_EQ("Tailwisp.dll", Text(exports->Name));
    EXPECT_EQ(1u, exports->Base);
    ASSERT_EQ(2u, exports->NumberOfFunctions);
    ASSERT_EQ(2u, exports->NumberOfNames);

    // ordinal, name, size in bytes
    struct Export {
        DWORD Ordinal;
        const char* Name;
        DWORD Bytes;
    };
    const Export expected[] = {{1, "ImportTable", 16}, {2, "Linkage", 28}};
    for (DWORD i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(expected[i].Name, Text(At<DWORD>(exports->AddressOfNames)[i]));
        const WORD index = At<WORD>(exports->AddressOfNameOrdinals)[i];
        EXPECT_EQ(expected[i].Ordinal, exports->Base + index);
        const DWORD rva = At<DWORD>(exports->AddressOfFunctions)[index];
        EXPECT_EQ(0u, rva % 4) << "aligned to 4 bytes";
        EXPECT_FALSE(rva >= directory.VirtualAddress && rva < directory.VirtualAddress + directory.Size) << "a forwarder";
        // Initialised, writable data, not code: the host writes ImportTable.
        const IMAGE_SECTION_HEADER* section = SectionOf(rva);
        ASSERT_NE(nullptr, section);
        EXPECT_TRUE(section->Characteristics & IMAGE_SCN_MEM_WRITE);
        EXPECT_TRUE(section->Characteristics & IMAGE_SCN_CNT_INITIALIZED_DATA);
        EXPECT_FALSE(section->Characteristics & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE));
        EXPECT_LE(rva - section->VirtualAddress + expected[i].Bytes, section->SizeOfRawData) << "stored in the file";
    }
}

TEST_F(ModuleFile, RecordsHoldTheirInitialContentsAndTheRoutinesAreRelocated)
{
    const DWORD imports = ExportRva("ImportTable");
    const DWORD linkage = ExportRva("Linkage");
    ASSERT_NE(nullptr, At<DWORD[4]>(imports));
    ASSERT_NE(nullptr, At<DWORD[7]>(linkage));
    const DWORD* importWords = *At<DWORD[4]>(imports);
    const DWORD expectedImports[4] = {0x0000000F, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expectedImports[i], importWords[i]) << "ImportTable word " << i;

    const DWORD* linkageWords = *At<DWORD[7]>(linkage);
    const DWORD expectedLinkage[7] = {0x00000013, 0, 0, 0, 0, 0x00000800, 0};
    for (int i : {0, 3, 4, 5, 6})
        EXPECT_EQ(expectedLinkage[i], linkageWords[i]) << "Linkage word " << i;
    // Words 1 and 2: absolute addresses of two routines in the module's code.
    for (int i : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "Linkage word " << i);
        const DWORD routine = linkageWords[i] - Nt->OptionalHeader.ImageBase;
        const IMAGE_SECTION_HEADER* section = SectionOf(routine);
        ASSERT_NE(nullptr, section);
        EXPECT_TRUE(section->Characteristics & IMAGE_SCN_MEM_EXECUTE);
    }
    EXPECT_NE(linkageWords[1], linkageWords[2]);

    // Both routine addresses are corrected when the loader moves the module.
    const IMAGE_DATA_DIRECTORY& relocations = Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC);
    ASSERT_GT(relocations.Size, 0u) << "no base relocations";
    EXPECT_TRUE(Nt->OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    std::set<DWORD> corrected;
    for (DWORD offset = 0; offset < relocations.Size;) {
        const IMAGE_BASE_RELOCATION* block = At<IMAGE_BASE_RELOCATION>(relocations.VirtualAddress + offset);
        ASSERT_NE(nullptr, block);
        ASSERT_GE(block->SizeOfBlock, sizeof *block);
        const WORD* entries = reinterpret_cast<const WORD*>(block + 1);
        for (DWORD e = 0; e < (block->SizeOfBlock - sizeof *block) / sizeof(WORD); ++e)
            if ((entries[e] >> 12) == IMAGE_REL_BASED_HIGHLOW)
                corrected.insert(block->VirtualAddress + (entries[e] & 0x0FFF));
        offset += block->SizeOfBlock;
    }
    EXPECT_TRUE(corrected.count(linkage + 4)) << "Linkage_Init's address";
    EXPECT_TRUE(corrected.count(linkage + 8)) << "Linkage_Deinit's address";
    EXPECT_FALSE(corrected.count(imports + 4)) << "ImportTable holds no address of its own";
}

// What the module's code calls and nothing else: no run-time DLL, no run-time start-up's own
// imports. A new import is a change to make on purpose, here and in the README.
TEST_F(ModuleFile, ImportsExactlyWhatTheModulesCodeCalls)
{
    const std::map<std::string, std::set<std::string>> expected = {
        {"ADVAPI32.DLL", {"RegCloseKey", "RegCreateKeyExA", "RegOpenKeyExA", "RegQueryValueExA", "RegSetValueExA"}},
        {"KERNEL32.DLL", {"DisableThreadLibraryCalls", "GetCurrentThreadId", "GetModuleHandleA", "VirtualQuery"}},
        {"MSVCRT.DLL", {"acos", "rand", "strlen"}},
        {"USER32.DLL", {"AppendMenuA", "CallNextHookEx", "CheckDlgButton", "CheckMenuItem", "CreatePopupMenu",
                        "DialogBoxParamA", "EndDialog", "FindWindowA", "GetDlgItemTextA", "GetMenu",
                        "GetMenuItemCount", "GetMenuItemID", "GetSubMenu", "IsDlgButtonChecked", "MessageBoxA",
                        "SetDlgItemTextA", "SetWindowsHookExA", "UnhookWindowsHookEx"}},
        {"WINMM.DLL", {"timeGetTime"}},
    };
    const IMAGE_IMPORT_DESCRIPTOR* imported =
        At<IMAGE_IMPORT_DESCRIPTOR>(Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
    ASSERT_NE(nullptr, imported);
    std::map<std::string, std::set<std::string>> actual;
    for (; imported->Name != 0; ++imported) {
        std::string dll = Text(imported->Name);
        for (char& c : dll)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::set<std::string>& functions = actual[dll];
        const DWORD names = imported->OriginalFirstThunk != 0 ? imported->OriginalFirstThunk : imported->FirstThunk;
        for (const DWORD* thunk = At<DWORD>(names); thunk != nullptr && *thunk != 0; ++thunk) {
            ASSERT_FALSE(*thunk & IMAGE_ORDINAL_FLAG32) << dll << " imported by ordinal";
            functions.insert(Text(*thunk + offsetof(IMAGE_IMPORT_BY_NAME, Name)));
        }
    }
    for (const auto& [dll, functions] : expected) {
        SCOPED_TRACE(dll);
        EXPECT_EQ(functions, actual[dll]);
    }
    for (const auto& [dll, functions] : actual)
        EXPECT_TRUE(expected.count(dll)) << dll << " is imported and not expected";
    EXPECT_EQ(0u, Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).Size) << "delay-loaded imports";
}

// A Windows of the simulator's era sets up no thread-local storage for a DLL loaded at run
// time; the module has none, and no TLS callbacks either. The loader calls DllMain directly.
TEST_F(ModuleFile, HasNoThreadLocalStorageAndStartsAtDllMain)
{
    EXPECT_EQ(0u, Directory(IMAGE_DIRECTORY_ENTRY_TLS).VirtualAddress);
    EXPECT_EQ(0u, Directory(IMAGE_DIRECTORY_ENTRY_TLS).Size);
    EXPECT_EQ(IMAGE_SUBSYSTEM_WINDOWS_GUI, Nt->OptionalHeader.Subsystem);
    const IMAGE_SECTION_HEADER* entry = SectionOf(Nt->OptionalHeader.AddressOfEntryPoint);
    ASSERT_NE(nullptr, entry);
    EXPECT_TRUE(entry->Characteristics & IMAGE_SCN_MEM_EXECUTE);
}

// One level of the resource tree: the integer ids of its entries (names have none).
static std::vector<WORD> EntryIds(const IMAGE_RESOURCE_DIRECTORY* directory)
{
    std::vector<WORD> ids;
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* entries = reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY_ENTRY*>(directory + 1);
    for (int i = 0; i < directory->NumberOfNamedEntries + directory->NumberOfIdEntries; ++i)
        ids.push_back(entries[i].NameIsString ? 0xFFFF : entries[i].Id);
    return ids;
}

TEST_F(ModuleFile, ItsOnlyResourcesAreTheTwoDialogTemplates)
{
    const DWORD root = Directory(IMAGE_DIRECTORY_ENTRY_RESOURCE).VirtualAddress;
    const IMAGE_RESOURCE_DIRECTORY* types = At<IMAGE_RESOURCE_DIRECTORY>(root);
    ASSERT_NE(nullptr, types) << "no resources";
    ASSERT_EQ(std::vector<WORD>{5}, EntryIds(types)) << "resource types other than RT_DIALOG";
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* dialogs = reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY_ENTRY*>(types + 1);
    ASSERT_TRUE(dialogs->DataIsDirectory);
    const IMAGE_RESOURCE_DIRECTORY* names = At<IMAGE_RESOURCE_DIRECTORY>(root + dialogs->OffsetToDirectory);
    ASSERT_NE(nullptr, names);
    ASSERT_EQ((std::vector<WORD>{101, 102}), EntryIds(names));
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* templates = reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY_ENTRY*>(names + 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "template " << templates[i].Id);
        ASSERT_TRUE(templates[i].DataIsDirectory);
        const IMAGE_RESOURCE_DIRECTORY* languages = At<IMAGE_RESOURCE_DIRECTORY>(root + templates[i].OffsetToDirectory);
        ASSERT_NE(nullptr, languages);
        EXPECT_EQ(std::vector<WORD>{0x0400}, EntryIds(languages)) << "language neutral, default sublanguage";
    }
}
