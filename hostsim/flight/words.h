// Words and numbers as the flight files and the command line write them: the check that a
// file is text at all, finite decimal numbers, and words quoted safely in a message.
#ifndef TAILWISP_HOSTSIM_WORDS_H
#define TAILWISP_HOSTSIM_WORDS_H

#include <string>

// Whether the readers can take `text`, the contents of the file named `source`, as text at
// all. Not when it is empty; not in UTF-16 or UTF-32 (by a byte order mark, or UTF-16 without
// one, where every other byte of ASCII text is zero); not when it holds a byte no text file
// holds, a zero byte (a ZIP archive, a program or a library has one within its first eight
// bytes; other control characters are text's, shown escaped in messages). Otherwise false, with
// *error the one line that says why, naming the file (and the line of the zero byte), and no
// advice on line ends or encodings where the file is no text at all.
bool Words_ReadableText(const std::string& source, const std::string& text, std::string* error);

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
