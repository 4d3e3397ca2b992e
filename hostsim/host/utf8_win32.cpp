// Paths and messages between the program's UTF-8 text and Windows' wide (UTF-16) functions.
#include "hostsim/host/utf8_win32.h"

#include <windows.h>

#include <cwchar>

std::wstring Utf8_ToWide(const std::string& text)
{
    const int bytes = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, &wide[0], length);
    return wide;
}

std::string Utf8_FromWide(const wchar_t* wide, int length)
{
    if (length < 0)
        length = static_cast<int>(std::wcslen(wide));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(bytes), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, length, &text[0], bytes, nullptr, nullptr);
    return text;
}
