// Words and numbers as the flight files and the command line write them: the check that a
// file is text at all, finite decimal numbers, and words quoted safely in a message.
#ifndef TAILWISP_HOSTSIM_WORDS_H
#define TAILWISP_HOSTSIM_WORDS_H

#include <string>

// Whether `text` is in an encoding the readers do not read, and which (*name): UTF-16 or
// UTF-32 by its byte order mark, or UTF-16 without one, where every other byte of ASCII text
// is zero.
bool Words_OtherEncoding(const std::string& text, std::string* name);

// What a message says of a file that Words_NotText finds: no advice on its line ends or
// encoding, which would not help.
static const char WORDS_NOT_TEXT[] = "not a text file (it holds a zero byte, as programs, libraries and archives do)";

// Whether `text` (after the check for UTF-16 and UTF-32, which hold zero bytes) holds a byte
// no text file holds: a zero byte. A ZIP archive, a program or a library has one within its
// first eight bytes; other control characters are text's, shown escaped in messages. True,
// with *line the line of the first zero byte (from 1), when it does.
bool Words_NotText(const std::string& text, int* line);

// A finite decimal number, the whole word and nothing else: [+-] digits [. digits] [e [+-]
// digits]. Hexadecimal, "inf" and "nan", spaces and a zero byte inside the word are refused;
// scenarios and the command line read every number through this.
bool Words_ParseDecimal(const std::string& word, double* value);

// A 32-bit decimal integer, the whole word: [+-] digits, within INT32_MIN..INT32_MAX.
bool Words_ParseInteger(const std::string& word, long* value);

// A word as a message quotes it: printable ASCII as it is, every other byte (and the
// backslash) as \xNN, cut after 24 bytes with "...".
std::string Words_Shown(const std::string& word);

#endif
