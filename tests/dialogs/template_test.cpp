// The two compiled dialog templates, read back from this program's resources with
// FindResource and LoadResource and compared field by field with their definition.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

// The classes of the predefined controls, as a plain template names them by ordinal.
static const WORD BUTTON = 0x0080;
static const WORD EDIT = 0x0081;
static const WORD STATIC = 0x0082;

struct ControlRow {
    WORD Class;
    WORD Id;  // -1 is stored as 0xFFFF
    const char* Text;
    short X, Y, Width, Height;  // dialog units
    DWORD Style;
};

struct TemplateRow {
    int Name;
    DWORD Style;
    short Width, Height;
    const char* Caption;
    std::vector<ControlRow> Controls;
};

static const char ABOUT_TITLE_LINE[] = "Tailwisp\n";

// Class, id, text, position, size, style; the About text is checked apart (its first line).
static const TemplateRow TEMPLATES[] = {
    {101, 0x80C800C0, 182, 161, "Tailwisp Configuration",
     {
         {STATIC, 0xFFFF, "Fly-by duration (seconds)", 5, 10, 90, 15, 0x50020202},
         {EDIT, 1000, "", 105, 10, 60, 15, 0x50830080},
         {STATIC, 0xFFFF, "Camera relative altitude", 5, 30, 90, 15, 0x50020202},
         {EDIT, 1001, "", 105, 30, 60, 15, 0x50830080},
         {STATIC, 0xFFFF, "Minimum distance", 5, 50, 90, 15, 0x50020202},
         {EDIT, 1006, "", 105, 50, 60, 15, 0x50830080},
         {STATIC, 0xFFFF, "Camera placement", 5, 70, 90, 15, 0x50020202},
         {BUTTON, 1002, "Always right", 105, 70, 70, 15, 0x50020009},
         {BUTTON, 1003, "Always left", 105, 85, 70, 15, 0x50000009},
         {BUTTON, 1004, "Random", 105, 100, 70, 15, 0x50000009},
         {BUTTON, 1005, "Do travelling", 5, 120, 170, 15, 0x50010003},
         {BUTTON, 1, "OK", 35, 140, 50, 15, 0x50010001},
         {BUTTON, 2, "Cancel", 90, 140, 50, 15, 0x50010000},
     }},
    {102, 0x80C800C0, 222, 111, "About Tailwisp...",
     {
         {STATIC, 0xFFFF, nullptr, 5, 5, 210, 60, 0x50021001},
         {EDIT, 1003, "", 5, 70, 210, 15, 0x50810880},
         {BUTTON, 1, "Close", 165, 90, 50, 15, 0x50010001},
     }},
};

static const LANGID NEUTRAL_DEFAULT = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);  // 0x0400

// Reads a DLGTEMPLATE in the order its format lays it out; each read checks the room left.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, size_t size) : Data(data), Size(size) {}
    template <typename T>
    T Read()
    {
        T value{};
        if (Offset + sizeof value > Size) {
            Overrun = true;
            return value;
        }
        std::memcpy(&value, Data + Offset, sizeof value);
        Offset += sizeof value;
        return value;
    }
    // A text or an ordinal: 0x0000 empty, 0xFFFF then a 16-bit ordinal, else UTF-16 up to 0.
    // Texts come back as 8-bit text, which all of the templates' texts are; ordinals as "#n".
    std::string ReadTextOrOrdinal()
    {
        const WORD first = Read<WORD>();
        if (first == 0xFFFF)
            return "#" + std::to_string(Read<WORD>());
        std::string text;
        for (WORD c = first; c != 0 && !Overrun; c = Read<WORD>())
            text += c < 0x80 ? static_cast<char>(c) : '?';
        return text;
    }
    void AlignTo4() { Offset = (Offset + 3) & ~static_cast<size_t>(3); }
    bool Overrun = false;
    size_t Offset = 0;

private:
    const BYTE* Data;
    size_t Size;
};

static BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found)
{
    reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
    return TRUE;
}

static BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found)
{
    reinterpret_cast<std::vector<std::string>*>(found)->push_back(
        IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name));
    return TRUE;
}

static BOOL CALLBACK CollectType(HMODULE, LPSTR type, LONG_PTR found)
{
    reinterpret_cast<std::vector<std::string>*>(found)->push_back(
        IS_INTRESOURCE(type) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(type)) : std::string(type));
    return TRUE;
}

TEST(DialogTemplates, AreTheOnlyResourcesAndLanguageNeutral)
{
    HMODULE module = GetModuleHandleA(nullptr);
    std::vector<std::string> types, names;
    EnumResourceTypesA(module, CollectType, reinterpret_cast<LONG_PTR>(&types));
    EnumResourceNamesA(module, RT_DIALOG, CollectName, reinterpret_cast<LONG_PTR>(&names));
    EXPECT_EQ(std::vector<std::string>({"#5"}), types) << "RT_DIALOG only";
    EXPECT_EQ(std::vector<std::string>({"#101", "#102"}), names);
    for (const TemplateRow& row : TEMPLATES) {
        std::vector<WORD> languages;
        EnumResourceLanguagesA(module, RT_DIALOG, MAKEINTRESOURCEA(row.Name), CollectLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        EXPECT_EQ(std::vector<WORD>({NEUTRAL_DEFAULT}), languages) << "template " << row.Name;
    }
}

TEST(DialogTemplates, MatchTheirDefinitionFieldByField)
{
    HMODULE module = GetModuleHandleA(nullptr);
    for (const TemplateRow& row : TEMPLATES) {
        SCOPED_TRACE(testing::Message() << "template " << row.Name);
        HRSRC found = FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(row.Name), NEUTRAL_DEFAULT);
        ASSERT_NE(nullptr, found);
        HGLOBAL loaded = LoadResource(module, found);
        ASSERT_NE(nullptr, loaded);
        const DWORD size = SizeofResource(module, found);
        TemplateReader reader(static_cast<const BYTE*>(LockResource(loaded)), size);

        // The header: a plain DLGTEMPLATE starts with its style, never with the 0xFFFF0001 of
        // the extended form.
        EXPECT_EQ(row.Style, reader.Read<DWORD>()) << std::hex << "style";
        EXPECT_EQ(0u, reader.Read<DWORD>()) << "extended style";
        const WORD count = reader.Read<WORD>();
        EXPECT_EQ(row.Controls.size(), count);
        EXPECT_EQ(0, reader.Read<short>()) << "x";
        EXPECT_EQ(0, reader.Read<short>()) << "y";
        EXPECT_EQ(row.Width, reader.Read<short>()) << "width";
        EXPECT_EQ(row.Height, reader.Read<short>()) << "height";
        EXPECT_EQ("", reader.ReadTextOrOrdinal()) << "menu";
        EXPECT_EQ("", reader.ReadTextOrOrdinal()) << "window class";
        EXPECT_EQ(row.Caption, reader.ReadTextOrOrdinal()) << "caption";
        EXPECT_EQ(8, reader.Read<WORD>()) << "point size";
        EXPECT_EQ("MS Sans Serif", reader.ReadTextOrOrdinal()) << "font";

        for (size_t i = 0; i < count && i < row.Controls.size(); ++i) {
            const ControlRow& control = row.Controls[i];
            SCOPED_TRACE(testing::Message() << "control " << i + 1 << ", id " << control.Id);
            reader.AlignTo4();
            EXPECT_EQ(control.Style, reader.Read<DWORD>()) << std::hex << "style";
            EXPECT_EQ(0u, reader.Read<DWORD>()) << "extended style";
            EXPECT_EQ(control.X, reader.Read<short>()) << "x";
            EXPECT_EQ(control.Y, reader.Read<short>()) << "y";
            EXPECT_EQ(control.Width, reader.Read<short>()) << "width";
            EXPECT_EQ(control.Height, reader.Read<short>()) << "height";
            EXPECT_EQ(control.Id, reader.Read<WORD>()) << "id";
            EXPECT_EQ("#" + std::to_string(control.Class), reader.ReadTextOrOrdinal()) << "class";
            const std::string text = reader.ReadTextOrOrdinal();
            if (control.Text != nullptr)
                EXPECT_EQ(control.Text, text) << "text";
            else
                EXPECT_EQ(0u, text.rfind(ABOUT_TITLE_LINE, 0)) << "the About text opens with its title line: " << text;
            EXPECT_EQ(0, reader.Read<WORD>()) << "creation data";
        }
        EXPECT_FALSE(reader.Overrun) << "the template ends early";
        EXPECT_LE(size - reader.Offset, 3u) << "bytes after the last control";
    }
}
