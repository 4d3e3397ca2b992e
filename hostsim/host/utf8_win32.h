// Paths and messages between the program's UTF-8 text and Windows' wide (UTF-16) functions.
// Inside the program every path is UTF-8; it becomes UTF-16 only at the call that needs it,
// so that any name Windows can hold works, whatever the ANSI code page.
#ifndef TAILWISP_HOSTSIM_UTF8_WIN32_H
#define TAILWISP_HOSTSIM_UTF8_WIN32_H

#include <string>

// `text` (UTF-8) for a wide function. Bytes that are no UTF-8 become U+FFFD (Windows XP drops
// them); the program's own paths are always UTF-8, having come from a wide function.
std::wstring Utf8_ToWide(const std::string& text);

// What a wide function gave (`length` characters, or up to its terminating zero when
// negative), as UTF-8.
std::string Utf8_FromWide(const wchar_t* wide, int length = -1);

#endif
