// Recording stand-ins for the settings and the dialogs, so the hooks and the start-up can be
// tested on their own: each call is counted and stamped with a shared sequence number.
#ifndef TAILWISP_TESTS_MODULE_DOUBLES_H
#define TAILWISP_TESTS_MODULE_DOUBLES_H

#include <windows.h>

struct DoubleCall {
    int Count;     // calls so far
    int LastStep;  // value of Doubles.Step at the latest call
    HWND Owner;    // the dialogs' owner at the latest call
};

struct DoubleRecord {
    int Step;  // advanced by every recorded call, here and in the tests' own recorders
    DoubleCall Load, Save, Configure, About;
};
extern DoubleRecord Doubles;

#endif
