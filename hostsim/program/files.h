// The stand-in simulator's own folders, files and messages. Every path is UTF-8 (a name in any
// script works, whatever the ANSI code page); the wide functions are given it as UTF-16.
#ifndef TAILWISP_HOSTSIM_FILES_H
#define TAILWISP_HOSTSIM_FILES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The folder of the running program, with a trailing backslash.
std::string Files_ProgramFolder(void);

// Whether a file (not a folder) is there.
bool Files_IsFile(const std::string& path);

// std::fopen for a UTF-8 path; null, with errno set, when it cannot be opened.
FILE* Files_Open(const std::string& path, const char* mode);

// UTF-8 text in the ANSI code page, for what takes only that: the pictures, which open their
// files with the C library's narrow fopen, and the main window's title (an ANSI window). A
// character outside the code page becomes '?', which no file name holds, so that such a write
// fails and is reported rather than going to another file.
std::string Files_InCodePage(const std::string& text);

// Creates the folder and any missing parents. False when it cannot, with *reason saying why
// ("a file of that name is in the way", "no permission", or the system's words).
bool Files_MakeFolder(const std::string& path, std::string* reason);

// Why the file at `path` could not be written, in a few words, from what lies there and the C
// library's error number of the failure (`error`, 0 for none known).
std::string Files_WhyNotWritten(const std::string& path, int error);

// Says on stderr, in one line, that the file at `path` could not be written and why
// (Files_WhyNotWritten of `error`).
void Files_ReportNotWritten(const std::string& path, int error);

// Whether a write that failed with the C library's error number `error` (0 for none known)
// failed because the disk is full: by that number, or the system's last error.
bool Files_DiskFull(int error);

// printf to `stream` (stdout or stderr) for the host's messages. The text is UTF-8, as the
// program's paths are, and shown as the characters it means: a console is given it as UTF-16,
// anything else (a file, a pipe, the Unix side of Wine) as the UTF-8 itself.
void Files_Print(FILE* stream, const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

// ---- A run's files ---------------------------------------------------------------------------

// What a file or the frames' folder is called until the run is complete (PATH.partial): an
// interrupted run (Ctrl-C, a closed session, the X connection lost) leaves nothing that looks
// finished.
std::string Files_Partial(const std::string& path);

// Removes a file an earlier run left (a folder in the way is left for the write to name).
// False, with the line on stderr, when it is there and cannot be removed.
bool Files_Clear(const std::string& path);

// Every frame file (frame-*, the PPM files and the PNG files made from them) in `folder`, as
// Files_Clear does.
bool Files_ClearFrames(const std::string& folder);

// What an earlier run into the same folder left, finished or not: the files at `paths`, their
// temporary names, and the frames' folder `frames` (its temporary one too), the folders
// removed when empty. Afterwards every file of these names is the new run's. False, with a
// line on stderr for each, when one cannot be removed.
bool Files_ClearRun(const std::vector<std::string>& paths, const std::string& frames);

// What the run has written so far; a file that could not be written is named on stderr once
// and fails the run.
struct FilesWritten {
    std::vector<std::string> Written;
    bool Failed = false;
};

// A file written (`written`) whole under its temporary name (Files_Partial) is given its own
// and counted as written; one that was not is named on stderr with the C library's errno.
void Files_Record(FilesWritten* outputs, bool written, const std::string& path);

// Frames are numbered wide enough for a frame on every tick of a run of `ticks`, at least 4
// digits, so that their names sort in the order they were taken; "/frame-NNNN.ppm".
int Files_FrameDigits(int64_t ticks);
std::string Files_FrameName(int digits, int64_t number);

// The `count` frames taken, from their temporary folder into `frames`: one line for the first
// that cannot be moved, and the run fails.
bool Files_MoveFrames(FilesWritten* outputs, const std::string& frames, int digits, int64_t count);

#endif
