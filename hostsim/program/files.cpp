// The stand-in simulator's own folders, files and messages.
#include "hostsim/program/files.h"

#include <windows.h>

#include <io.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hostsim/host/utf8_win32.h"

// The longest path the wide functions take: what GetModuleFileNameW may give, deep folders included.
static const DWORD LONGEST_PATH = 32768;  // characters

std::string Files_ProgramFolder(void)
{
    std::vector<wchar_t> path(LONGEST_PATH);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), LONGEST_PATH);
    std::string folder = Utf8_FromWide(path.data(), static_cast<int>(length < LONGEST_PATH ? length : 0));
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".\\") : folder.substr(0, slash + 1);
}

// The system's words for an error code, without their line end.
static std::string SystemWords(DWORD code)
{
    wchar_t text[256];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof text / sizeof text[0], nullptr);
    while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r' || text[length - 1] == L'.'))
        --length;
    if (length == 0)
        return "error " + std::to_string(code);
    return Utf8_FromWide(text, static_cast<int>(length));
}

// What lies at `path`: its attributes, INVALID_FILE_ATTRIBUTES for nothing.
static DWORD Attributes(const std::string& path)
{
    return GetFileAttributesW(Utf8_ToWide(path).c_str());
}

bool Files_IsFile(const std::string& path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

FILE* Files_Open(const std::string& path, const char* mode)
{
    return _wfopen(Utf8_ToWide(path).c_str(), Utf8_ToWide(mode).c_str());
}

std::string Files_InCodePage(const std::string& text)
{
    const std::wstring wide = Utf8_ToWide(text);
    const int length = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, "?", nullptr);
    std::string narrow(static_cast<size_t>(bytes), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, &narrow[0], bytes, "?", nullptr);
    return narrow;
}

bool Files_MakeFolder(const std::string& path, std::string* reason)
{
    for (size_t at = path.find_first_of("\\/", 1); at != std::string::npos; at = path.find_first_of("\\/", at + 1)) {
        const std::string parent = path.substr(0, at);
        if (Files_IsFile(parent)) {
            *reason = parent + " is a file, not a folder";
            return false;
        }
        CreateDirectoryW(Utf8_ToWide(parent).c_str(), nullptr);
    }
    if (CreateDirectoryW(Utf8_ToWide(path).c_str(), nullptr))
        return true;
    const DWORD error = GetLastError();
    const DWORD attributes = Attributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return true;
    if (attributes != INVALID_FILE_ATTRIBUTES)
        *reason = "a file of that name is in the way";
    else if (error == ERROR_ACCESS_DENIED)
        *reason = "no permission";
    else
        *reason = SystemWords(error);
    return false;
}

std::string Files_WhyNotWritten(const std::string& path, int error)
{
    const DWORD attributes = Attributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "a folder of that name is in the way";
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return "the file is read-only";
    if (error == EACCES)
        return "no permission";
    if (error != 0)
        return std::strerror(error);
    return "the write failed (is the disk full?)";
}

bool Files_DiskFull(int error)
{
    const DWORD last = GetLastError();
    return error == ENOSPC || last == ERROR_DISK_FULL || last == ERROR_HANDLE_DISK_FULL;
}

// ---- Messages -------------------------------------------------------------------------------

void Files_Print(FILE* stream, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length <= 0) {
        va_end(again);
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    va_end(again);

    std::fflush(stream);  // what went before through the stream comes first
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        const std::wstring wide = Utf8_ToWide(std::string(buffer.data(), static_cast<size_t>(length)));
        DWORD written;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(buffer.data(), 1, static_cast<size_t>(length), stream);
    // Out now: stderr redirected to a file is buffered, and a line kept back would come after
    // the stdout lines printed next.
    std::fflush(stream);
}

// ---- A run's files: cleared before, written under temporary names, renamed once complete ----

static const char PARTIAL_SUFFIX[] = ".partial";

std::string Files_Partial(const std::string& path)
{
    return path + PARTIAL_SUFFIX;
}

// The C library's error number for the system's last error, where it says the same: access
// denied is EACCES; none known otherwise.
static int LastErrorNumber(void)
{
    return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : 0;
}

bool Files_Clear(const std::string& path)
{
    if (!Files_IsFile(path) || DeleteFileW(Utf8_ToWide(path).c_str()))
        return true;
    Files_Print(stderr, "hostsim: cannot remove %s, left by an earlier run: %s\n", path.c_str(),
                Files_WhyNotWritten(path, LastErrorNumber()).c_str());
    return false;
}

bool Files_ClearFrames(const std::string& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Utf8_ToWide(folder + "\\frame-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return true;
    bool cleared = true;
    do
        cleared = Files_Clear(folder + "/" + Utf8_FromWide(found.cFileName)) && cleared;
    while (FindNextFileW(search, &found));
    FindClose(search);
    return cleared;
}

void Files_ReportNotWritten(const std::string& path, int error)
{
    Files_Print(stderr, "hostsim: cannot write %s: %s\n", path.c_str(), Files_WhyNotWritten(path, error).c_str());
}

static void ReportNotWritten(FilesWritten* outputs, const std::string& path, int error)
{
    Files_ReportNotWritten(path, error);
    outputs->Failed = true;
}

// Gives a complete file its name, in place of any file of that name.
static bool Rename(FilesWritten* outputs, const std::string& from, const std::string& to)
{
    if (MoveFileExW(Utf8_ToWide(from).c_str(), Utf8_ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    ReportNotWritten(outputs, to, LastErrorNumber());
    return false;
}

// The C library's error number is read before anything else can change it.
void Files_Record(FilesWritten* outputs, bool written, const std::string& path)
{
    const int error = errno;
    if (!written)
        ReportNotWritten(outputs, path, error);
    else if (Rename(outputs, Files_Partial(path), path))
        outputs->Written.push_back(path);
}

int Files_FrameDigits(int64_t ticks)
{
    int digits = 1;
    for (int64_t most = 9; most < ticks; most = most * 10 + 9)
        ++digits;
    return digits < 4 ? 4 : digits;
}

std::string Files_FrameName(int digits, int64_t number)
{
    char name[48];
    std::snprintf(name, sizeof name, "/frame-%0*lld.ppm", digits, static_cast<long long>(number));
    return name;
}

bool Files_MoveFrames(FilesWritten* outputs, const std::string& frames, int digits, int64_t count)
{
    std::string reason;
    if (!Files_MakeFolder(frames, &reason)) {
        Files_Print(stderr, "hostsim: cannot create %s: %s\n", frames.c_str(), reason.c_str());
        outputs->Failed = true;
        return false;
    }
    for (int64_t number = 1; number <= count; ++number)
        if (!Rename(outputs, Files_Partial(frames) + Files_FrameName(digits, number), frames + Files_FrameName(digits, number)))
            return false;
    RemoveDirectoryW(Utf8_ToWide(Files_Partial(frames)).c_str());
    return true;
}

bool Files_ClearRun(const std::vector<std::string>& paths, const std::string& frames)
{
    bool cleared = true;
    for (const std::string& path : paths)
        cleared = Files_Clear(path) && Files_Clear(Files_Partial(path)) && cleared;
    cleared = Files_ClearFrames(frames) && Files_ClearFrames(Files_Partial(frames)) && cleared;
    if (!cleared)
        return false;
    RemoveDirectoryW(Utf8_ToWide(Files_Partial(frames)).c_str());
    RemoveDirectoryW(Utf8_ToWide(frames).c_str());  // when empty: a run without frames leaves no folder of them
    return true;
}
