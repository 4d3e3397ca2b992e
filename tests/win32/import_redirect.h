// One of the test program's own imports pointed at a stand-in for as long as the object lives
// (hostsim/host/import_patch.h), so that a test sees what the code under test asks of the
// system, and answers it. The test program links the module's code, so its imports are the
// code's. Back to the system's function on every way out of the test.
#ifndef TAILWISP_TESTS_WIN32_IMPORT_REDIRECT_H
#define TAILWISP_TESTS_WIN32_IMPORT_REDIRECT_H

#include <windows.h>

#include "hostsim/host/import_patch.h"

template <typename Function>
class ImportRedirect {
public:
    ImportRedirect(const char* dll, const char* name, Function standIn)
        : Dll(dll), Name(name),
          System(reinterpret_cast<Function>(
              ImportPatch_Redirect(GetModuleHandleA(nullptr), dll, name, reinterpret_cast<void*>(standIn))))
    {
    }
    ~ImportRedirect()
    {
        if (System != nullptr)
            ImportPatch_Redirect(GetModuleHandleA(nullptr), Dll, Name, reinterpret_cast<void*>(System));
    }
    ImportRedirect(const ImportRedirect&) = delete;
    ImportRedirect& operator=(const ImportRedirect&) = delete;

    // The system's function, null when the program does not import it (nothing was redirected).
    Function Real() const { return System; }

private:
    const char* Dll;
    const char* Name;
    Function System;
};

#endif
