// Words and numbers as the flight files and the command line write them.
#include "hostsim/flight/words.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

static const size_t MAX_SHOWN_BYTES = 24;  // of a word quoted in a message

// Whether `text` holds a zero byte, and on which line (*line, from 1).
static bool HoldsZeroByte(const std::string& text, int* line)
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

// Whether `text` is in an encoding the readers do not read, and which (*name).
static bool OtherEncoding(const std::string& text, std::string* name)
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

bool Words_ReadableText(const std::string& source, const std::string& text, std::string* error)
{
    if (text.empty()) {
        *error = source + ": the file is empty";
        return false;
    }
    std::string encoding;
    if (OtherEncoding(text, &encoding)) {  // before the zero bytes, which UTF-16 and UTF-32 hold
        *error = source + ": " + encoding + " text; save it as UTF-8 (or ASCII)";
        return false;
    }
    int line = 0;
    if (HoldsZeroByte(text, &line)) {
        *error = source + ":" + std::to_string(line) +
                 ": not a text file (it holds a zero byte, as programs, libraries and archives do)";
        return false;
    }
    return true;
}

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits from *at on; how many.
static size_t SkipDigits(const std::string& word, size_t* at)
{
    const size_t from = *at;
    while (*at < word.size() && IsDigit(word[*at]))
        ++*at;
    return *at - from;
}

// Whether the whole word is written in decimal: [+-] digits [. digits] [e [+-] digits], a digit
// at least before or after the point; with `integer`, the sign and digits only. What strtod
// and strtol take beyond that (hexadecimal, "inf", "nan", leading spaces) and what they stop
// before (a zero byte inside the word) fail here.
static bool IsDecimal(const std::string& word, bool integer)
{
    size_t at = 0;
    if (at < word.size() && (word[at] == '+' || word[at] == '-'))
        ++at;
    size_t digits = SkipDigits(word, &at);
    if (integer)
        return digits > 0 && at == word.size();
    if (at < word.size() && word[at] == '.') {
        ++at;
        digits += SkipDigits(word, &at);
    }
    if (digits == 0)
        return false;
    if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
        ++at;
        if (at < word.size() && (word[at] == '+' || word[at] == '-'))
            ++at;
        if (SkipDigits(word, &at) == 0)
            return false;
    }
    return at == word.size();
}

bool Words_ParseDecimal(const std::string& word, double* value)
{
    if (!IsDecimal(word, false))
        return false;
    errno = 0;
    const double parsed = std::strtod(word.c_str(), nullptr);
    if (errno != 0 || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

bool Words_ParseInteger(const std::string& word, long* value)
{
    if (!IsDecimal(word, true))
        return false;
    errno = 0;
    const long parsed = std::strtol(word.c_str(), nullptr, 10);
    if (errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    *value = parsed;
    return true;
}

std::string Words_Shown(const std::string& word)
{
    static const char HEX[] = "0123456789abcdef";
    std::string shown;
    for (size_t i = 0; i < word.size(); ++i) {
        if (i == MAX_SHOWN_BYTES) {
            shown += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            shown += "\\x";
            shown += HEX[c >> 4];
            shown += HEX[c & 0xF];
        }
    }
    return shown;
}
