// Words and numbers as the flight files and the command line write them.
#include "hostsim/flight/words.h"

#include <cstddef>

bool Words_NotText(const std::string& text, int* line)
{
    *line = 1;
    for (const char c : text) {
        if (c == '\0')
            return true;
        if (c == '\n')
            ++*line;
    }
    return false;
}

bool Words_OtherEncoding(const std::string& text, std::string* name)
{
    static const struct { const char* Mark; size_t Bytes; const char* Name; } MARKS[] = {
        {"\xFF\xFE\0\0", 4, "UTF-32 (little-endian)"}, {"\0\0\xFE\xFF", 4, "UTF-32 (big-endian)"},
        {"\xFF\xFE", 2, "UTF-16 (little-endian)"},      {"\xFE\xFF", 2, "UTF-16 (big-endian)"},
    };
    for (const auto& mark : MARKS)
        if (text.compare(0, mark.Bytes, std::string(mark.Mark, mark.Bytes)) == 0) {
            *name = mark.Name;
            return true;
        }
    if (text.size() >= 2 && text[0] != '\0' && text[1] == '\0') {
        *name = "UTF-16 (little-endian, no byte order mark)";
        return true;
    }
    if (text.size() >= 2 && text[0] == '\0' && text[1] != '\0') {
        *name = "UTF-16 (big-endian, no byte order mark)";
        return true;
    }
    return false;
}
