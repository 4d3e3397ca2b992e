#include "tests/win32/threads.h"

#include <tlhelp32.h>

bool TestThreads_List(std::vector<DWORD>* ids)
{
    ids->clear();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids->push_back(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return true;
}
